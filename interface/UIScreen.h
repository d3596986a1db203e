#pragma once
// Base of every full-screen view. A screen is a child of the UI object; UI opens and closes it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {
class Canvas;
}

class UIScreen : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;  // the screen's own drawing surface, cached at first use
    engine::OwnedEvent<UIScreen> OnClose;  // after the screen has closed

    bool IsOpen() const { return isOpen_; }
    void SetOpen(bool open) { isOpen_ = open; }

    // Subclasses call the base first.
    virtual void Open();
    virtual void Close();
    void CacheCanvas();

    // The run-time class name without namespaces ("GameScreen").
    std::string ClassName() const;

protected:
    UIScreen() = default;

private:
    bool isOpen_ = false;
};
