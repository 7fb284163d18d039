#pragma once
// Where the player's run stands: started or not, whether the finger holds the
// drag, and a knock-back under way with the knocks since the last obstacle sank.
class RunState {
  public:
    bool Running() const { return run_; }
    bool Holding() const { return hold_; }
    // A press: the run is on (it never stops by itself) and the finger holds the drag.
    void Press() {
        hold_ = true;
        run_ = true;
    }
    void Release() { hold_ = false; }

    bool KnockedBack() const { return knocked_; }
    int Knocks() const { return knocks_; }
    // A knock begins and is counted; false while one is still under way.
    bool BeginKnock() {
        if (knocked_) return false;
        knocked_ = true;
        ++knocks_;
        return true;
    }
    void EndKnock() { knocked_ = false; }
    // The obstacle sank: counting starts again.
    void ResetKnocks() { knocks_ = 0; }

  private:
    bool run_ = false;
    bool hold_ = false;
    bool knocked_ = false;
    int knocks_ = 0;
};
