#pragma once
// What the soap stack is doing: pouring into a roadside bucket (no soap is
// collected until the columns are back in place), whether it has run out on
// dirt (the need-soap hint follows it), and the colour of the soap it last took
// (what a bucket it is poured into fills with).
#include <glm/glm.hpp>

class StackState {
  public:
    bool Pouring() const { return pouring_; }
    void BeginPour() { pouring_ = true; }
    void EndPour() { pouring_ = false; }

    bool NeedsSoap() const { return needSoap_; }
    void SetNeedsSoap(bool needs) { needSoap_ = needs; }

    const glm::vec4& Color() const { return color_; }
    void TakeColor(const glm::vec4& color) { color_ = color; }

  private:
    bool pouring_ = false;
    bool needSoap_ = false;
    glm::vec4 color_{0.0f};
};
