#pragma once
// Where the player stands in its level: on the track, on a second-phase wall
// (waiting at its top, then sliding down it to where it pays) or in the finish
// run-out. Only the player's phase operations change it.
class PlayerPhase {
  public:
    // On a wall, from taking it until back on the track.
    bool OnWall() const { return wall_; }
    // The descent of a wall has begun (the tap on its hint) and its bottom is
    // not yet reached: the only time the wall pays out.
    bool Sliding() const { return slide_; }
    // The wall's stand point: on the wall the player slides within 8 m of its z.
    float WallStandZ() const { return standZ_; }
    // The soap debris was touched: the run-out melts the stack until the win.
    bool InRunOut() const { return runOut_; }
    // The frame the run-out began in.
    long RunOutFrame() const { return runOutFrame_; }

    // Takes a wall; false (nothing changes) while already on one.
    bool EnterWall() {
        if (wall_) return false;
        wall_ = true;
        return true;
    }
    void StandAt(float z) { standZ_ = z; }
    // The descent begins, if on a wall.
    void StartSlide() { slide_ = wall_; }
    // The bottom was reached: the height is frozen again.
    void EndSlide() { slide_ = false; }
    // Back on the track; false (nothing changes) when not on a wall.
    bool LeaveWall() {
        if (!wall_) return false;
        wall_ = false;
        return true;
    }
    void BeginRunOut(long frame) {
        runOut_ = true;
        runOutFrame_ = frame;
    }

  private:
    bool wall_ = false;
    bool slide_ = false;
    float standZ_ = 0.0f;
    bool runOut_ = false;
    long runOutFrame_ = -1;
};
