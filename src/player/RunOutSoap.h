#pragma once
// The soap of the finish run-out: what the finish bucket held (its liquid level
// times 100, recorded by the finish) and what is left of it as the run-out
// melts the stack, a third a second.
class RunOutSoap {
  public:
    float Recorded() const { return recorded_; }
    float Left() const { return left_; }
    // What is left against what was recorded; 0 when nothing was.
    float Ratio() const { return recorded_ == 0.0f ? 0.0f : left_ / recorded_; }

    void Record(float amount) { recorded_ = amount; }
    // The run-out begins with all that was recorded.
    void Begin() { left_ = recorded_; }
    void Melt(float amount) { left_ -= amount; }
    // What is left, as a test sets it.
    void SetLeft(float amount) { left_ = amount; }

  private:
    float recorded_ = 0.0f;
    float left_ = 0.0f;
};
