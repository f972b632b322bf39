#pragma once

// The application object as the desktop runner drives it: started once, sent to the background
// and back, destroyed at the end of the run.
class DesktopApp {
  public:
    virtual ~DesktopApp() = default;

    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};
