/*
 * Writes a score, alone or behind a fixed text, to the TextMesh fetched in Awake. Both public
 * calls format through ScoreToString and end in Show, which does nothing while there is no
 * TextMesh.
 */
#include "hud/TK2_Score.h"

#include <array>

#include "hud/NumberFormat.h"
#include "platform/Sprites.h"

namespace tw {

void TK2_Score::Awake() { _scoreText = GetComponent<TextMesh>(); }

void TK2_Score::UpdateScore(int score) { Show(ScoreToString(score, scoreFormat)); }

void TK2_Score::AddTextToScore(const std::string& currentText, int currentScore) {
    Show(currentText + ScoreToString(currentScore, scoreFormat));
}

std::string TK2_Score::ScoreToString(int currentScore, const std::string& format) {
    static constexpr std::array<const char*, 4> KEYS = {"00", "000", "0000", "00000"};
    for (const char* key : KEYS) {
        if (format != key) continue;
        // Each key is all zeros, so its length is the minimum digit count: "0000" turns 42 into
        // "0042".
        return FormatWhole(currentScore, static_cast<int>(format.size()));
    }
    return {};
}

void TK2_Score::Show(const std::string& text) {
    if (_scoreText) _scoreText->SetText(text);
}

}  // namespace tw
