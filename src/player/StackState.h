#pragma once
// What the soap stack is doing: pouring into a roadside bucket (no soap is
// collected until the columns are back in place) and whether it has run out
// on dirt (the need-soap hint follows it).
class StackState {
  public:
    bool Pouring() const { return pouring_; }
    void BeginPour() { pouring_ = true; }
    void EndPour() { pouring_ = false; }

    bool NeedsSoap() const { return needSoap_; }
    void SetNeedsSoap(bool needs) { needSoap_ = needs; }

  private:
    bool pouring_ = false;
    bool needSoap_ = false;
};
