/*
 * Runs a list of bound calls when a collider with the right tag enters. Each binding is resolved
 * by name at the moment of contact: object, then component type, then method. A binding that
 * cannot be resolved is logged and skipped, and the ones after it still run.
 */
#include "track/TriggerEvents.h"

#include <vector>

#include "platform/assets/Registry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void TriggerEvents::Describe(eng::Fields<TriggerEvents>& f) {
    f.Add("otherTag", &TriggerEvents::otherTag)
        .Add("onTriggerEnter", &TriggerEvents::onTriggerEnter);
}

void TriggerEvents::OnTriggerEnter(eng::Collider& other) {
    // Contacts reach disabled components too; a switched-off relay stays quiet.
    if (!enabled() || !other.gameObject().CompareTag(otherTag)) return;
    // A copy: an operation may destroy this very object.
    const std::vector<eng::ButtonCall> calls = onTriggerEnter.calls;
    for (const eng::ButtonCall& call : calls) {
        eng::GameObject* go = call.object.Get();
        const eng::ComponentType* type = eng::Registry::Get().Find(call.component);
        // The method is looked up before any call, so the at() further down cannot miss.
        if (!go || !type || !type->methods.count(call.method)) {
            eng::Log::Error("TriggerEvents on \"" + gameObject().name + "\": cannot call " +
                            call.component + "." + call.method + " on \"" + call.objectPath + "\"");
            continue;
        }
        // The first component that is an instance of the type receives the call; further ones on
        // the same object are ignored. If none matches, nothing is called or logged.
        eng::Component* target = nullptr;
        for (eng::Component* c : go->GetComponents<eng::Component>())
            if (type->isInstance(*c)) {
                target = c;
                break;
            }
        if (target) type->methods.at(call.method)(*target, call.arg);
    }
}
