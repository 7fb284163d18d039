#pragma once
// How the soap reads on screen, drawn only: each of the two columns stands in a
// glass tube filled to its soap amount in its soap's colour, and the squeegee
// leaves a wiped trail through the soap patches it crosses. The stack's layout
// and the patches' logic are the game's; this adds shapes to the drawing.
#include <glm/glm.hpp>
#include <vector>

// The wiped trail: points where the blade passed over soap, in runs.
class WipeTrail {
  public:
    static constexpr float kSpacing = 0.25f;  // world units between points
    static constexpr size_t kMostPoints = 600;

    struct Point {
        glm::vec3 at;
        float width;
        bool joins;  // continues the run before it
    };

    // The blade at `at` (on the patch's surface), `width` wide; off soap, the run ends.
    void Track(bool onSoap, const glm::vec3& at, float width);
    void Clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }

  private:
    std::vector<Point> points_;
    bool inRun_ = false;
};

// The fill of a column's tube, 0 .. 1, from the column's soap amount.
float ColumnFill(float soapAmount);

// A column's glass tube in its anchor's space: it holds the full-grown stack
// of the tier's layout, from height `bottom` to `top`.
struct ColumnTube {
    float bottom = 0.0f, top = 0.0f, radius = 0.0f;
};
struct CollectingSoap;
ColumnTube TubeFor(const CollectingSoap& layout);

// Installs the animator that draws the columns and the trail (once per program).
void InstallSoapLook();
