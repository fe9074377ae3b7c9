/*
 * Builds the settings page with its language and credits sub-pages under one holder. Each page
 * object carries a manager component: the builders store the controls it drives in its fields, and
 * presses come back through listeners that look the manager up by handle. Helpers make the plates,
 * titles, rows and switches, and BuildSettingsPage puts them together, adding the sub-pages last.
 * The credits come from a content file that is taken whole or not at all. All three pages are left
 * inactive.
 */
#include "scene/SettingsScene.h"

#include <string>
#include <vector>

#include "meta/CreditManager.h"
#include "meta/LanguageManager.h"
#include "meta/SettingManager.h"
#include "meta/Version.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scene/UiKit.h"

namespace {

using namespace UiKit;

const Color kPage = Color::FromHex(0x2B3F7A);
const Color kGrey = Color::FromHex(0x8A93AD);
const Color kGreyBack = Color::FromHex(0x565E78);
const ButtonLook kGreyLook{kGrey, kGreyBack};

// The slider's range: at 0.4 a finger moves the tank half as fast as at 0.8, at 2 it is
// two and a half times as quick.
constexpr float kSensitivityMin = 0.4f;
constexpr float kSensitivityMax = 2.0f;

RectTransform* Page(const std::string& name, RectTransform* parent) {
    RectTransform* page = Full(name, parent);
    Paint(page, kPage);  // takes the presses meant for whatever is under it
    return page;
}

// Returns the Text for a page that has to change it later. On a 1080-wide page the title ends 320
// right of centre and the close button begins at 360.
Text* Title(RectTransform* page, const UiText& text) {
    // Narrow enough to stay clear of the close button in the top-right corner.
    return Label(Node("Title", page, kTop, Vec2(0.0f, -260.0f), Vec2(640.0f, 140.0f)), text, 100.0f, kGold);
}

// A row of the page: its name on the left; what it sets goes on the right.
RectTransform* Row(const std::string& name, RectTransform* page, float y, const UiText& label, float height = 150.0f) {
    // The label hangs 75 below the row's top edge. That is the middle of a default 150-unit row,
    // and in the taller sensitivity row it leaves the lower part free for the slider.
    RectTransform* row = Node(name, page, kCenter, Vec2(0.0f, y), Vec2(920.0f, height));
    Paint(row, kPanel, UiShape::RoundedRect, 40.0f)->raycastTarget = false;
    Label(Node("Label", row, Vec2(0.0f, 1.0f), Vec2(40.0f, -75.0f), Vec2(480.0f, 110.0f), Vec2(0.0f, 0.5f)), label,
          64.0f, kWhite, true, TextAnchor::MiddleLeft);
    return row;
}

// The two looks of an on/off switch, one shown at a time by the page.
void Switch(RectTransform* row, SettingManager* page, Handle<GameObject>& on, Handle<GameObject>& off,
            void (SettingManager::*pressOn)(), void (SettingManager::*pressOff)()) {
    // The listeners hold a handle, not the raw pointer, and look it up at each press, so a press
    // after the page is gone does nothing.
    Handle<SettingManager> h = page;
    // Both plates get the same position and size, so the page has to keep exactly one active. The
    // references put the new buttons straight into the page's own fields.
    on = PlateButton("OnButton", row, Vec2(1.0f, 0.5f), Vec2(-170.0f, 5.0f), Vec2(260.0f, 110.0f), T("ON"),
                     UiIcon::None, kGreenLook, [h, pressOn] {
                         if (SettingManager* p = h.Get()) (p->*pressOn)();
                     });
    off = PlateButton("OffButton", row, Vec2(1.0f, 0.5f), Vec2(-170.0f, 5.0f), Vec2(260.0f, 110.0f), T("OFF"),
                      UiIcon::None, kGreyLook, [h, pressOff] {
                          if (SettingManager* p = h.Get()) (p->*pressOff)();
                      });
}

// Unlike Switch, this is one button holding both looks, with a single listener that passes no
// state: the page must work out the new state and swap backs and texts together.
void ShadowSwitch(RectTransform* row, SettingManager* page) {
    RectTransform* button = Node("ShadowButton", row, Vec2(1.0f, 0.5f), Vec2(-170.0f, 5.0f), Vec2(260.0f, 110.0f));
    RectTransform* onBg = Full("BgOn", button);
    Paint(onBg, kGreen, UiShape::RoundedRect, 33.0f);
    RectTransform* offBg = Full("BgOff", button);
    Paint(offBg, kGrey, UiShape::RoundedRect, 33.0f);
    page->m_Bg_Shadow_On = &onBg->gameObject();
    page->m_Bg_Shadow_Off = &offBg->gameObject();
    page->shadowIsOnText = Label(Full("OnText", button), T("ON"), 58.0f);
    page->shadowIsOffText = Label(Full("OffText", button), T("OFF"), 58.0f);
    Handle<SettingManager> h = page;
    button->gameObject().AddComponent<Button>()->onClick.AddListener([h] {
        if (SettingManager* p = h.Get()) p->OnPressShadowButton();
    });
}

void SensitivityRow(RectTransform* pageRect, SettingManager* page, float y) {
    RectTransform* row = Row("Sensitivity", pageRect, y, T("SENSITIVITY"), 250.0f);
    page->sensitivityObj = &row->gameObject();
    page->sensitivityValueText = Label(Node("Value", row, Vec2(1.0f, 1.0f), Vec2(-110.0f, -75.0f), Vec2(160.0f, 100.0f)),
                                       "0.8", 60.0f, kGold);
    RectTransform* bar = Node("Slider", row, kBottom, Vec2(0.0f, 70.0f), Vec2(780.0f, 90.0f));
    Paint(bar, Color::Clear());  // the whole height takes the finger, not just the thin track
    Paint(Node("Track", bar, kCenter, Vec2(0.0f), Vec2(780.0f, 26.0f)), kInk, UiShape::RoundedRect, 13.0f)
        ->raycastTarget = false;
    RectTransform* area = Node("FillArea", bar, kCenter, Vec2(0.0f), Vec2(780.0f, 26.0f));
    RectTransform* fill = Full("Fill", area);
    Paint(fill, kCyan, UiShape::RoundedRect, 13.0f)->raycastTarget = false;
    RectTransform* handleArea = Full("HandleArea", bar);
    RectTransform* handle = Full("Handle", handleArea);
    // The handle is stretched over its area, so this size adds to the anchored span: 0 keeps the
    // bar's 90 units of height, and 90 is the width once the side anchors meet, which makes a
    // circle.
    handle->SetSizeDelta(Vec2(90.0f, 0.0f));
    Paint(handle, kWhite, UiShape::Circle)->raycastTarget = false;
    auto* slider = bar->gameObject().AddComponent<Slider>();
    slider->minValue = kSensitivityMin;
    slider->maxValue = kSensitivityMax;
    slider->fillRect = fill;
    slider->handleRect = handle;
    page->sensitivitySlider = slider;
    Handle<SettingManager> h = page;
    // Added after the range and parts are set, so nothing above can call the page early. The value
    // passed in is dropped; the page holds the slider itself.
    slider->onValueChanged.AddListener([h](float) {
        if (SettingManager* p = h.Get()) p->OnPressSensitivitySlider();
    });
}

// The language sub-page: a button for every language the term tables translate, in the
// language's own name, the current one marked.
GameObject* BuildLanguagePage(RectTransform* parent) {
    RectTransform* page = Page("LanguagePage", parent);
    auto* manager = page->gameObject().AddComponent<LanguageManager>();
    manager->title = Title(page, "LANGUAGE");
    const Localization& loc = Engine::Current().Module<Localization>();
    Handle<LanguageManager> h = manager;
    // The language's number is value, which SetDefaultLanguage gets; slot counts the buttons
    // placed. Keeping them apart means a skipped language leaves no hole in the grid and renumbers
    // no other.
    int slot = 0;
    for (int value = 0; LanguageManager::LanguageName(value); ++value) {
        const std::string name = LanguageManager::LanguageName(value);
        if (!loc.HasTable(name)) continue;  // listed but not translated yet
        // Two columns filled row by row, the integer division giving the row: slot 0 lands at
        // (-230, 470), slot 1 at (230, 470), slot 3 at (230, 300).
        const Vec2 pos((slot % 2 == 0) ? -230.0f : 230.0f, 470.0f - 170.0f * static_cast<float>(slot / 2));
        GameObject* button = PlateButton("Language" + std::to_string(value), page, kCenter, pos, Vec2(430.0f, 140.0f),
                                         loc.NativeName(name), UiIcon::None, kBlueLook, [h, value] {
                                             if (LanguageManager* m = h.Get()) m->SetDefaultLanguage(value);
                                         });
        // Relies on the child order inside PlateButton: child 1 is taken as the front plate, so a
        // change of order there would misplace the mark.
        RectTransform* front = button->transform().GetChild(1)->gameObject().GetComponent<RectTransform>();
        RectTransform* mark = Node("Current", front, Vec2(1.0f, 0.5f), Vec2(-10.0f, 0.0f), Vec2(66.0f, 66.0f),
                                   Vec2(1.0f, 0.5f));
        Paint(mark, kGreen, UiShape::Circle)->raycastTarget = false;
        Icon(Node("Check", mark, kCenter, Vec2(0.0f), Vec2(44.0f, 44.0f)), UiIcon::Check, kWhite);
        // Keyed by the table name, not the native one on the button. No mark is hidden here; that
        // is left to the manager.
        manager->currentMarks.emplace_back(name, &mark->gameObject());
        ++slot;
    }
    PlateButton("BackButton", page, kBottom, Vec2(0.0f, 200.0f), Vec2(500.0f, 150.0f), T("BACK"), UiIcon::ArrowLeft,
                kOrangeLook, [h] {
                    if (LanguageManager* m = h.Get()) m->OnPressBackButton();
                });
    page->gameObject().SetActive(false);
    return &page->gameObject();
}

struct Credits {
    std::string made;
    std::vector<std::pair<std::string, std::string>> entries;  // name, licence
    std::vector<std::pair<std::string, std::string>> links;    // label, URL
};

// Reads the file strictly; a ContentError becomes a warning and an empty result. The page is still
// built then, so a bad file costs the credits but not the settings.
Credits ReadCredits() {
    Credits c;
    try {
        const ContentFile file = ContentFile::Load("credits.json");
        const ContentNode root = file.Root();
        root.OnlyKeys({"made", "entries", "links"});
        c.made = root["made"].String();
        const ContentNode entries = root["entries"];
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].OnlyKeys({"name", "licence"});
            c.entries.emplace_back(entries[i]["name"].String(), entries[i]["licence"].String());
        }
        const ContentNode links = root["links"];
        // Four because BuildCreditsPage pairs the links with its four handlers by position; both
        // places must change together.
        if (links.size() != 4) links.Fail("expected the four link buttons' pages");
        for (size_t i = 0; i < links.size(); ++i) {
            links[i].OnlyKeys({"label", "url"});
            const std::string url = links[i]["url"].String();
            // With position 0, rfind can match at the very start and nowhere else, so this is a
            // prefix test.
            if (url.rfind("https://", 0) != 0) links[i]["url"].Fail("expected an https:// address");
            c.links.emplace_back(links[i]["label"].String(), url);
        }
    } catch (const ContentError& e) {
        Debug::LogWarning(std::string(e.what()) + "; the credits page shows no list and no links");
        // Drops what was read before the error; otherwise a bad third link would leave the entries
        // and two links on the page.
        c = Credits{};
    }
    return c;
}

GameObject* BuildCreditsPage(RectTransform* parent) {
    RectTransform* page = Page("CreditPage", parent);
    auto* manager = page->gameObject().AddComponent<CreditManager>();
    Title(page, T("CREDITS"));
    const Credits credits = ReadCredits();
    Label(Node("Made", page, kTop, Vec2(0.0f, -390.0f), Vec2(960.0f, 70.0f)), credits.made, 44.0f, kWhite);
    // Entries run down 100 units each without scrolling: names at -470, -570 and so on. On a page
    // 1920 high the link buttons begin 1485 below the top, so a tenth entry, ending at 1434, still
    // fits and an eleventh would run into them.
    float y = -470.0f;
    for (const auto& [name, licence] : credits.entries) {
        Label(Node("Name", page, kTop, Vec2(0.0f, y), Vec2(960.0f, 52.0f)), name, 42.0f, kGold, false);
        Label(Node("Licence", page, kTop, Vec2(0.0f, y - 44.0f), Vec2(960.0f, 40.0f)), licence, 32.0f, kWhite, false);
        y -= 100.0f;
    }
    Handle<CreditManager> h = manager;
    // Handlers by position: button i calls press[i] and its address goes into links[i]. Reordering
    // the content file moves labels and addresses, not handlers.
    void (CreditManager::*press[4])() = {&CreditManager::OnPressCreditOneTwitter, &CreditManager::OnPressCreditTwoTwitter,
                                         &CreditManager::OnPressVarnholdTwitterButton,
                                         &CreditManager::OnPressVarnholdFacebook};
    for (size_t i = 0; i < credits.links.size() && i < 4; ++i) {
        manager->links[i] = credits.links[i].second;
        const Vec2 pos(i % 2 == 0 ? -230.0f : 230.0f, 380.0f - 130.0f * static_cast<float>(i / 2));
        auto op = press[i];
        PlateButton("Link" + std::to_string(i), page, kBottom, pos, Vec2(430.0f, 110.0f), credits.links[i].first,
                    UiIcon::ArrowRight, kPurpleLook, [h, op] {
                        if (CreditManager* m = h.Get()) (m->*op)();
                    });
    }
    PlateButton("BackButton", page, kBottom, Vec2(0.0f, 110.0f), Vec2(500.0f, 130.0f), T("BACK"), UiIcon::ArrowLeft,
                kOrangeLook, [h] {
                    if (CreditManager* m = h.Get()) m->OnPressBackButton();
                });
    page->gameObject().SetActive(false);
    return &page->gameObject();
}

}  // namespace

Base_UI* BuildSettingsPage(RectTransform* holder) {
    RectTransform* pageRect = Page("UI_Setting", holder);
    auto* page = pageRect->gameObject().AddComponent<SettingManager>();
    Title(pageRect, T("SETTINGS"));
    Handle<SettingManager> h = page;
    PlateButton("CloseButton", pageRect, Vec2(1.0f, 1.0f), Vec2(-110.0f, -260.0f), Vec2(140.0f, 140.0f), "",
                UiIcon::Close, kRedLook, [h] {
                    SettingManager* p = h.Get();
                    if (!p) return;
                    // The page's own close runs first, then the holder goes off. The pointer p is
                    // used again after this call, so the call must not destroy the page.
                    p->_Btn_Close_OnClick();
                    // The holder is kept inactive while no page is up.
                    if (Transform* holderT = p->transform().parent()) holderT->gameObject().SetActive(false);
                });

    Switch(Row("Music", pageRect, 500.0f, T("MUSIC")), page, page->musicOnButton, page->musicOffButton,
           &SettingManager::OnPressMusicOnButton, &SettingManager::OnPressMusicOffButton);
    Switch(Row("Sound", pageRect, 330.0f, T("SOUND")), page, page->sfxOnButton, page->sfxOffButton,
           &SettingManager::OnPressSFXOnButton, &SettingManager::OnPressSFXOffButton);
    ShadowSwitch(Row("Shadows", pageRect, 160.0f, T("SHADOWS")), page);
    // The rows above are 150 high and 170 apart, leaving gaps of 20. This one is 250 high, so
    // centred at -60 its top is at 65, again 20 below the shadows row.
    SensitivityRow(pageRect, page, -60.0f);

    struct Entry {
        const char* name;
        const char* term;
        UiIcon icon;
        ButtonLook look;
        void (SettingManager::*press)();
    };
    const Entry entries[] = {
        {"LanguageButton", "LANGUAGE", UiIcon::Star, kBlueLook, &SettingManager::OnPressLanguageButton},
        {"CreditButton", "CREDITS", UiIcon::Heart, kPurpleLook, &SettingManager::OnPressCreditButton},
        {"TutorialButton", "TUTORIAL", UiIcon::Play, kGreenLook, &SettingManager::OnPressTutorialButton},
        {"LeaderboardButton", "LEADERBOARD", UiIcon::Star, kOrangeLook, &SettingManager::OnPressLeaderboardButton},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        const Vec2 pos(i % 2 == 0 ? -232.0f : 232.0f, -310.0f - 175.0f * static_cast<float>(i / 2));
        // Copied out because e refers to the local table, which ends with this function while the
        // listener lives on.
        auto op = e.press;
        PlateButton(e.name, pageRect, kCenter, pos, Vec2(440.0f, 145.0f), T(e.term), e.icon, e.look, [h, op] {
            if (SettingManager* p = h.Get()) (p->*op)();
        });
    }
    RectTransform* version = Node("Version", pageRect, kBottom, Vec2(0.0f, 170.0f), Vec2(800.0f, 60.0f));
    Label(version, "", 40.0f, Color::FromHex(0xC9D3F0), false);
    version->gameObject().AddComponent<Version>();

    // Built last, as children of the page, so they lie over its rows and are hidden along with it.
    page->languagePage = BuildLanguagePage(pageRect);
    page->creditPage = BuildCreditsPage(pageRect);
    pageRect->gameObject().SetActive(false);
    return page;
}
