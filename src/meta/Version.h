#pragma once
// The version label of the settings page: the localized term "Car", " v" and the version the
// program was built as (Application::version(), the project version in CMakeLists.txt).
// It follows language changes while it is enabled.
#include "platform/GameObject.h"

class Version : public Component {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Refresh();

private:
    void StopListening();
    int listener_ = 0;
};
