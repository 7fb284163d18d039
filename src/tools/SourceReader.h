#pragma once
// What reads a level source's values: numbers within their range, lanes by name
// or in metres, each refusal written as "path: segment N (kind): what", and where
// along the road the segment being read stands. The source reader walks the
// segments; each kind's parse step (tools/SegmentKinds.cpp) reads its own keys
// through this.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sudsrun {

class SourceReader {
  public:
    using Json = nlohmann::ordered_json;

    SourceReader(const std::string& path, std::vector<std::string>& errors)
        : path_(path), errors_(errors) {}

    // One error, naming the file and, while one is being read, the segment.
    void Fail(const std::string& what);
    // The segment being read (1-based) and its kind; 0 for the file as a whole.
    void At(int segment, const std::string& what);

    // `j[key]`, if there, into `out`: a finite number from lo to hi.
    bool Number(const Json& j, const char* key, double& out, double lo, double hi);
    // A lane: a name known for this kind of thing, or an x in metres.
    bool Lane(const Json& v, double& x);
    // A lane given as a map key: a name or an x written as text.
    bool LaneKey(const std::string& key, double& x);

    // A number as messages write it: whole numbers without a point.
    static std::string Text(double d);

    // Where the road stands as the segments are read, in metres along it.
    struct Road {
        double z = 0.0;            // the segment being read, after its ground
        double lastBucket = -1e9;  // the last bucket before it
        bool finished = false;     // the finish has been read
        bool ranOut = false;       // the run-out has been read
    };
    Road& road() { return road_; }

  private:
    std::string path_;
    std::vector<std::string>& errors_;
    int segment_ = 0;
    std::string what_;
    Road road_;
};

}  // namespace sudsrun
