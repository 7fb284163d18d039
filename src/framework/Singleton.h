#pragma once
// One global access point per manager type: Instance() finds the manager the
// loaded scene holds, or makes one on a new object that survives scene loads.
#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ReentrantLock.h"

namespace singleton_detail {
// The C++ name of a type, as written in the code (e.g. "EX_GameManager").
std::string TypeName(const std::type_info& type);
// Lets a test process start over after a quit (a real process never does).
void OnEngineClear(void (*reset)());
}  // namespace singleton_detail

template <class T>
class Singleton : public eng::Component {
  public:
    // The manager of type T, or nullptr once the application has begun to quit.
    static T* Instance() {
        HookReset();
        if (m_ShuttingDown) {
            eng::Log::Warning("[Singleton] Instance '" + singleton_detail::TypeName(typeid(T)) +
                              "' already destroyed. Returning null.");
            return nullptr;
        }
        // Re-entrant: creating the manager runs its creation hook under the lock,
        // and that hook may ask for managers itself.
        std::lock_guard<eng::ReentrantLock> guard(m_Lock);
        if (!m_Instance) {
            eng::Engine& engine = eng::Engine::Get();
            m_Instance = engine.FindFirstActive<T>();
            if (!m_Instance) {
                eng::GameObject* go =
                    engine.CreateObject(singleton_detail::TypeName(typeid(T)) + " (Singleton)");
                engine.DontDestroyOnLoad(go);
                m_Instance = go->AddComponent<T>();
            }
        }
        return m_Instance.Get();
    }

    // The flag must be cleared with the engine even when Instance was never asked
    // before the quit, or a game started again in the same process finds no manager.
    void OnApplicationQuit() override {
        HookReset();
        m_ShuttingDown = true;
    }

  private:
    static void HookReset() {
        static const bool hooked =
            (singleton_detail::OnEngineClear([] { m_ShuttingDown = false; }), true);
        (void)hooked;
    }

    static inline bool m_ShuttingDown = false;
    static inline eng::ReentrantLock m_Lock;
    static inline eng::Ref<T> m_Instance;
};
