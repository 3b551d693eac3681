#pragma once
// The start scene's component: decides the interface language once, brings up the ad client,
// opens "Menu" after 0.75 s and then lives on through every scene, running the ad dispatcher.
#include <memory>
#include <string>

#include "ads/AdController.h"
#include "platform/Component.h"

namespace lexi {

class StartScript : public Component {
public:
    explicit StartScript(std::string systemLanguageName) : languageName(std::move(systemLanguageName)) {}

    void Awake() override;
    void Start() override;
    // Banner visibility, the start countdown, then the ad dispatcher.
    void Update(float dt) override;

    void Start1();

    AdController& Ads() { return *adController; }

    float StartTime = 0.75f;
    std::string appId;

private:
    std::string languageName;
    std::unique_ptr<AdController> adController;
};

}  // namespace lexi
