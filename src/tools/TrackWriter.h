#pragma once
// What the level builder gathers while it walks a source's segments: the things
// placed on the road (in order), their names counted per base, the walls the road
// breaks under, the finish and the run-out. Each kind's build step
// (tools/SegmentKinds.cpp) places its things through this; the builder then
// lays the road under them.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/LevelSource.h"

namespace sudsrun {

class TrackWriter {
  public:
    using Json = nlohmann::ordered_json;

    // Millimetres are as fine as a level needs; whole numbers are written as
    // such. It keeps the text short and stable.
    static Json R(double v);
    static Json Vec(double x, double y, double z);
    // Left to right, so that names count across the road the way it is read.
    static std::vector<SourcePiece> Sorted(std::vector<SourcePiece> pieces);
    // An instance of a template, with overrides of its root's components.
    static Json Instance(const std::string& tpl, const std::string& name, Json position,
                         const Json& rootOverrides);

    // base + how many of that base have been named, this one included.
    std::string Name(const std::string& base);

    void Place(Json thing) { things_.push_back(std::move(thing)); }
    // A wall standing at z: the road breaks under it.
    void AddWall(double z) { walls_.push_back(z); }
    void SetFinish(double z) { finishZ_ = z; }
    // The run-out's group, and where its last pickup stands (the first run-out counts).
    void SetRunOut(Json group, double lastPickupZ);

    // The things placed, in order, handed over once the segments are all written.
    Json TakeThings() { return std::move(things_); }
    const std::vector<double>& Walls() const { return walls_; }
    double FinishZ() const { return finishZ_; }
    Json TakeRunOut() { return std::move(runOut_); }
    // Where the run-out's last pickup stands; the finish when there is none.
    double RunOutEnd() const { return runOutEnd_.value_or(finishZ_); }

  private:
    Json things_ = Json::array();
    std::map<std::string, int> counts_;
    std::vector<double> walls_;
    double finishZ_ = 0.0;
    Json runOut_;
    std::optional<double> runOutEnd_;
};

}  // namespace sudsrun
