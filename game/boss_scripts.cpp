// The bosses' motion scripts: each is a table of clock windows that set or move the boss, walked in
// table order by one interpreter, with a wrap that sends the clock back into the pattern loop.
#include "engine/draw.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/bosses.h"
#include "game/state.h"
#include "layouts/layout.h"

#include <span>

namespace {

enum class Action { Set, Move };

// A window [from, to] of the script clock, or (from, to] when openStart. Set writes the position
// (x from the field's left edge); Move adds the speeds (pixels per second) times the frame step.
struct ScriptSegment {
    float from, to;
    bool openStart;
    Action action;
    float x, y;
};

constexpr ScriptSegment Set(float from, float to, float x, float y) {
    return {from, to, false, Action::Set, x, y};
}
constexpr ScriptSegment Move(float from, float to, float vx, float vy) {
    return {from, to, false, Action::Move, vx, vy};
}
constexpr ScriptSegment SetAfter(float from, float to, float x, float y) {
    return {from, to, true, Action::Set, x, y};
}

// The warning picture before the boss: below the screen while the clock is in [0, lastBelow], then
// (after a clock unit without it) rising from the bottom edge until the clock passes 59.
struct WarningRise {
    WarningPicture* picture;
    const int* sheet;
    int width, height;
    int x; // from the field's left edge
    float riseSpeed;
    float lastBelow;
};

struct BossScript {
    BossState* boss;
    const WarningRise* warning; // none for boss 3
    std::span<const ScriptSegment> segments;
    float wrapAt, wrapTo; // once the clock reaches wrapAt it goes back to wrapTo
};

constexpr float WarningGoneAbove = -480.0f;
constexpr float WarningLastClock = 59.0f;

constexpr WarningRise WarningOne{&warningOne, &imgBOS111, 480, 480, -60, 400.0f, 20.0f};
constexpr WarningRise WarningTwo{&warningTwo, &imgBOSS71, 500, 400, -70, 500.0f, 13.0f};

constexpr ScriptSegment BossOneSegments[] = {
    SetAfter(60, 90, -40, -360),
    Move(91, 135, 0, 80),
    Set(135, 162, -40, 0),
};

constexpr ScriptSegment BossTwoSegments[] = {
    SetAfter(60, 90, -70, -400), Move(91, 135, 0, 93),    Set(135, 162, -70, 0),  Move(162, 171, 80, 0),
    Move(172, 190, -80, 0),      Move(191, 200, 80, 0),   Move(201, 210, 100, 0), Move(211, 220, -100, 0),
    Move(221, 230, -100, 0),     Move(231, 240, 100, 0),  Set(241, 250, -70, 0),  Move(251, 270, 100, 0),
    Move(271, 290, -100, 0),     Move(291, 310, -100, 0), Move(311, 330, 100, 0),
};

constexpr ScriptSegment BossThreeSegments[] = {
    SetAfter(0, 30, -40, -480), Move(31, 75, 0, 104),      Set(75, 90, -40, 0),
    Move(91, 115, 0, 60),       Move(116, 140, 0, -60),    Set(141, 162, -40, 0),
    Move(162, 171, 80, 0),      Move(172, 190, -80, 0),    Move(191, 200, 80, 0),
    Move(201, 210, 100, 50),    Move(211, 220, -100, -50), Move(221, 230, -100, 50),
    Move(231, 240, 100, -50),   Set(240, 250, -40, 0),     Move(250, 260, 150, 0),
    Move(261, 280, -150, 0),    Move(281, 290, 150, 0),    Move(291, 300, 200, 100),
    Move(301, 310, -200, -100), Move(311, 320, -200, 100), Move(321, 330, 200, -100),
};

constexpr BossScript BossOneScript{&bossOne, &WarningOne, BossOneSegments, 160, 138};
constexpr BossScript BossTwoScript{&bossTwo, &WarningTwo, BossTwoSegments, 331, 145};
constexpr BossScript BossThreeScript{&bossThree, nullptr, BossThreeSegments, 331, 80};

void DrawWarning(const WarningRise& w) {
    const WarningPicture& p = *w.picture;
    qeDraw::DrawObject(int(p.x), int(p.y), *w.sheet, 0, 0, w.width, w.height);
}

void StepWarning(const WarningRise& w, float c) {
    WarningPicture& p = *w.picture;
    if (0 <= c && c <= w.lastBelow) {
        DrawWarning(w);
        p.x = float(FieldX0 + w.x);
        p.y = float(ScreenH);
        p.riseSpeed = w.riseSpeed;
    }
    if (w.lastBelow + 1 < c && c <= WarningLastClock) {
        DrawWarning(w);
        p.x = float(FieldX0 + w.x);
        p.y -= p.riseSpeed * dt;
        if (p.y < WarningGoneAbove) {
            p.riseSpeed = 0;
            p.x = ParkX;
            p.y = ParkY;
        }
    }
}

bool Contains(const ScriptSegment& s, float c) {
    const bool afterStart = s.openStart ? s.from < c : s.from <= c;
    return afterStart && c <= s.to;
}

void RunScript(const BossScript& script) {
    BossState& boss = *script.boss;
    boss.scriptClock += 10 * dt;
    const float c = boss.scriptClock;
    if (script.warning)
        StepWarning(*script.warning, c);
    for (const ScriptSegment& s : script.segments) {
        if (!Contains(s, c))
            continue;
        if (s.action == Action::Set) {
            boss.x = float(FieldX0) + s.x;
            boss.y = s.y;
        } else {
            boss.x += s.x * dt;
            boss.y += s.y * dt;
        }
    }
    if (boss.scriptClock >= script.wrapAt)
        boss.scriptClock = script.wrapTo;
}

} // namespace

void MoveBossOne() {
    RunScript(BossOneScript);
}
void MoveBossTwo() {
    RunScript(BossTwoScript);
}
void MoveBossThree() {
    RunScript(BossThreeScript);
}
