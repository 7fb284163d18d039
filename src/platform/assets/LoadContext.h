#pragma once
// What one load (of a scene, a template instance or a validation pass) collects:
// the errors, each naming the file, the JSON path and what is wrong, and the
// references to resolve once the whole object tree exists.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class LoadContext {
  public:
    explicit LoadContext(std::string file = {}) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    // The JSON path at this point of the load, such as "/objects/2/components/0/_speed".
    std::string JsonPath() const;

    // Records an error at the current JSON path.
    void Fail(const std::string& what);
    // Records an error with an explicit file and path (errors from nested files).
    void FailAt(const std::string& file, const std::string& jsonPath, const std::string& what);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    void TakeErrors(const LoadContext& other);

    // Scopes a JSON path segment (object key or array index) while reading.
    class Scope {
      public:
        Scope(LoadContext& ctx, std::string segment) : ctx_(ctx) {
            ctx_.path_.push_back(std::move(segment));
        }
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        LoadContext& ctx_;
    };

    // A reference by object path, resolved against the root of the tree being
    // built once every object exists. `bind` gets the object found (never null)
    // and returns an error text when it does not fit, or an empty string.
    void AddFixup(std::string objectPath, std::function<std::string(GameObject&)> bind);

    // Set while instantiating: the roots against which object paths resolve.
    // A path resolves from the first root; in scenes, its first segment may
    // name any root object.
    std::vector<GameObject*> roots;
    // Resolves every pending reference (errors on those that do not resolve).
    void ResolveFixups();
    // Validation passes read fields without building objects.
    bool dryRun = false;

  private:
    struct Fixup {
        std::string objectPath;
        std::string file;
        std::string jsonPath;
        std::function<std::string(GameObject&)> bind;
    };
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<Fixup> fixups_;

  public:
    // Switches the file errors are reported against (nested template files).
    class FileScope {
      public:
        FileScope(LoadContext& ctx, std::string file)
            : ctx_(ctx), savedFile_(ctx.file_), savedPath_(ctx.path_) {
            ctx_.file_ = std::move(file);
            ctx_.path_.clear();
        }
        ~FileScope() {
            ctx_.file_ = savedFile_;
            ctx_.path_ = savedPath_;
        }

      private:
        LoadContext& ctx_;
        std::string savedFile_;
        std::vector<std::string> savedPath_;
    };
};

}  // namespace eng
