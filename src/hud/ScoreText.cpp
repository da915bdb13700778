/*
 * Turns an integer into zero-padded text by a format key and hands it to the TextMesh fetched in
 * OnCreate; while there is none, Show drops the text.
 */
#include "hud/ScoreText.h"

#include <array>

#include "hud/NumberFormat.h"
#include "engine/api/Sprites.h"

namespace tw {

void ScoreText::OnCreate() { _scoreText = Get<TextMesh>(); }

void ScoreText::UpdateScore(int score) { Show(ScoreToString(score, scoreFormat)); }

void ScoreText::AddTextToScore(const std::string& currentText, int currentScore) {
    Show(currentText + ScoreToString(currentScore, scoreFormat));
}

std::string ScoreText::ScoreToString(int currentScore, const std::string& format) {
    static constexpr std::array<const char*, 4> KEYS = {"00", "000", "0000", "00000"};
    for (const char* key : KEYS) {
        if (format != key) continue;
        // The key's length is the digit count: with "000", 7 gives "007" and 12345 stays "12345".
        return FormatWhole(currentScore, static_cast<int>(format.size()));
    }
    return {};
}

void ScoreText::Show(const std::string& text) {
    if (_scoreText) _scoreText->SetText(text);
}

}  // namespace tw
