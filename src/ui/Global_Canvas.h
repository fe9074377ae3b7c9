#pragma once
// The canvas that survives scene loads: the parents under which health bars and damage
// texts are placed, and the camera they are seen through.
#include "core/Singleton.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

class Global_Canvas : public Singleton<Global_Canvas> {
public:
    Handle<RectTransform> m_Parent_Health_Bar;
    Handle<RectTransform> m_Parent_Txt_Take_Damage;
    Handle<Camera> m_Cam_Health_Bar;

    void Awake() override;

    RectTransform* Get_Parent_Health_Bar() const { return m_Parent_Health_Bar.Get(); }
    RectTransform* Get_Parent_Txt_Take_Damage() const { return m_Parent_Txt_Take_Damage.Get(); }
    Camera* Get_Cam_Health_Bar() const { return m_Cam_Health_Bar.Get(); }
};
