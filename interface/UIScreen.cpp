/*
 * Switches a screen's object and canvas together and keeps the open flag in step. Closing fires
 * OnClose last, so listeners find the screen already inactive.
 */
#include "interface/UIScreen.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"

void UIScreen::Open() {
    CacheCanvas();
    gameObject().SetActive(true);
    if (canvas) canvas->SetEnabled(true);
    isOpen_ = true;
}

void UIScreen::Close() {
    CacheCanvas();
    if (canvas) canvas->SetEnabled(false);
    gameObject().SetActive(false);
    isOpen_ = false;
    OnClose.Invoke();
}

void UIScreen::CacheCanvas() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
}

std::string UIScreen::ClassName() const {
    // The class has virtual methods, so typeid sees the run-time subclass here, not UIScreen.
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // The mangled name stands in when demangling fails.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t scope = name.rfind("::");
    // "game::GameScreen" has its last "::" at 4, so the name starts at 6.
    return scope == std::string::npos ? name : name.substr(scope + 2);
}
