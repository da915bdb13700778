#pragma once
// --report-screens: one line each time what a player can tap changes, so a program outside the
// game (the browser test) can drive it by taps alone. A line is JSON:
//   screen {"frame":412,"size":[2532,1170],"window":[2532,1170],"view":[0,0],"main":"MENU",
//           "play":"VOID","level":1,"best":0,"total":0,"shown":0,"buttons":[["Play",1266,610],...]}
// `size` is the screen the game sees, `window` the drawable around it and `view` where the screen
// sits in it (the letterbox bars' width and height, from the bottom-left). `buttons` lists the
// buttons a tap at their centre reaches now, with that centre in screen pixels from the
// bottom-left; level buttons are named "Level N". `best` is the saved best score
// of the level in hand; on the score panel `total` is the level's score and `shown` the total its
// tally has counted up to so far (both 0 elsewhere).
#include <string>

namespace tw {

class Engine;

class ScreenReport {
public:
    /// The report of this frame, without the frame number (what a change is judged by).
    static std::string Describe(Engine& engine);
    /// Logs the report when it differs from the last one logged; returns whether it did.
    bool Frame(Engine& engine);

private:
    std::string last_;
};

}  // namespace tw
