#pragma once
// The page base of the full-screen pages. For now a page is open while its object is
// active; the page animations come with the widgets work.
#include "platform/GameObject.h"

class Base_UI : public Component {
public:
    virtual void Open_UI();
    virtual void Close_UI();
    bool isOpen = false;
};
