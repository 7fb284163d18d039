#pragma once
// A control that calls operations when pressed (by the pointer, by name from a
// trace, or from code). In the assets a button is bound to a component operation
// on an object, with an optional string argument:
//   "onClick": {"object": "Canvas/Managers", "component": "EX_UIManager", "method": "ReplayButton",
//   "arg": ""}
// or a list of such bindings. The loader checks that the component type exists
// and has the operation, and that the object carries such a component.
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {

template <class T>
class Fields;

// One bound operation.
struct ButtonCall {
    Ref<GameObject> object;
    std::string objectPath;  // as written in the asset, for messages
    std::string component;   // registered component type name
    std::string method;      // operation of that type
    std::string arg;         // passed to operations that take a string
};

struct ButtonOnClick {
    std::vector<ButtonCall> calls;
};

template <>
struct FieldCodec<ButtonOnClick> {
    static bool Read(const Json& v, ButtonOnClick& out, LoadContext& ctx);
};

class Button : public Component {
  public:
    bool interactable = true;
    ButtonOnClick onClick;
    // The keyboard's focus goes here first where it can (see KeyFocus.h).
    bool keyDefault = false;

    // Code-side handlers, called after the bound operations.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Binds an operation from code (the object must carry the component type).
    void AddCall(GameObject* object, const std::string& component, const std::string& method,
                 const std::string& arg = {});

    // Calls every bound operation and listener when the button is active, enabled
    // and interactable; returns whether it did.
    bool Press();
    bool IsPressable() const { return interactable && isActiveAndEnabled(); }

    // Hears every press of every button, after its operations ran (the tap sound).
    // Returns an id.
    static int AddPressObserver(std::function<void(const Button&)> observer);
    static void RemovePressObserver(int id);

    static void Describe(Fields<Button>& f);

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace eng
