#pragma once

// Registers a page's controllers when its route is opened, before the page is built.
class Binding
{
public:
    virtual ~Binding() = default;
    virtual void dependencies() = 0;
};
