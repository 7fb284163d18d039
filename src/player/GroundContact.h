#pragma once
// What the squeegee stands on, as the ground ray last found it: a soap ground
// (the player runs at its soap speeds there), a dirt ground, or neither. Only
// the player's ground ray and dirt cleaning change it.
class GroundContact {
  public:
    bool OnSoap() const { return soap_; }
    bool OnDirt() const { return dirt_; }

    // A soap ground under the squeegee (off any dirt).
    void EnterSoap() {
        dirt_ = false;
        soap_ = true;
    }
    void EnterDirt() { dirt_ = true; }
    void LeaveSoap() { soap_ = false; }
    // Off the dirt; whether it was on it.
    bool LeaveDirt() {
        const bool was = dirt_;
        dirt_ = false;
        return was;
    }

  private:
    bool soap_ = false;
    bool dirt_ = false;
};
