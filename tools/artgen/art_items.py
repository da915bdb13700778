"""The item icons shown in the HUD slot and in flight to it."""
import art_objects as O


def frames():
    return [
        ('ItemX2', 24, 24, lambda c: O.badge_x2(c, 12.0, 12.0, 10.5)),
        ('ItemMagnet', 24, 24, lambda c: O.magnet(c, 12.0, 12.5, 10.0)),
        ('ItemStar', 24, 24, lambda c: O.star(c, 12.0, 12.6, 11.0)),
    ]
