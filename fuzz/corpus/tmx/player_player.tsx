<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="player" tilewidth="24" tileheight="24" tilecount="100" columns="10">
 <image source="../../../assets/art/1x/tiles.png" width="240" height="240"/>
 <tile id="10" type="CoinNormal"/>
 <tile id="11" type="CoinTube"/>
 <tile id="12" type="CoinExtra"/>
 <tile id="20" type="TubeInOut"/>
 <tile id="24" type="TubeChangeDirection"/>
 <tile id="28" type="TubeExit"/>
 <tile id="40" type="PassThroughPlatform"/>
 <tile id="50" type="ItemDead_00"/>
 <tile id="51" type="ItemDead_01"/>
 <tile id="52" type="ItemDead_02"/>
 <tile id="53" type="ItemDeadByTimeOver"/>
 <tile id="60" type="ItemStar"/>
 <tile id="61" type="ItemX2"/>
 <tile id="62" type="ItemMagnet"/>
 <tile id="63" type="Goal"/>
 <tile id="70" type="Wave"/>
 <tile id="71" type="Lava"/>
</tileset>
