#pragma once
// The number display: an integer written with a minimum number of digits chosen by a format key,
// optionally after a fixed text.
#include <string>

#include "engine/api/Core.h"

namespace tw {

class TextMesh;

class ScoreText : public Component {
public:
    /// One of "00", "000", "0000", "00000"; set on the scene object.
    std::string scoreFormat;

    void OnCreate() override;

    /// Shows the score in `scoreFormat`; no text when the key is not one of the four.
    void UpdateScore(int score);
    /// Shows `currentText` followed directly by the score; the text alone when the key is unknown.
    void AddTextToScore(const std::string& currentText, int currentScore);
    /// The score with at least as many digits as the key has zeros; empty for an unknown key.
    static std::string ScoreToString(int currentScore, const std::string& format);

    TextMesh* Text() const { return _scoreText; }

private:
    void Show(const std::string& text);

    TextMesh* _scoreText = nullptr;
};

}  // namespace tw
