#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"

/// The game's own store page, and the kept flag that stops the rating prompt for good.
class AppInfos : public engine::Component {
public:
    std::string appMarkDetailUrl;  ///< Empty: built from the application identifier.
    std::string AndroidBundleID;   ///< Filled in when the address is built.
    std::string ratemePrefsKey = "ratemeDisabled";

    bool IsRatemeDisabled() const;
    void SetIsRatemeDisabled(bool disabled);
    void ResetRateme();
    void ShowGameRatePage();
    std::string GetGameMarketUrl();
    static std::string GetBundleIdentifier();
    static std::string GetCurrentSceneName();

    static void Describe(engine::Type<AppInfos>& type);
};

/// The publisher's store page and social pages.
class PublisherInfos : public engine::Component {
public:
    std::string publisherMarkDetailUrl;  ///< Empty: built from the id or the name.
    std::string AndroidPublisherID;
    std::string AndroidPublisherName;
    std::string facebookWebsiteLink;
    std::string twitterWebsiteLink;

    void GoToPublisherPage();
    std::string GetPublisherPageUrl() const;
    void OpenFacebookWebsite();
    void OpenTwitterWebsite();
    /// The public store's web host: KERBSIDE_STORE_HOST, or a reserved example name.
    static std::string StoreWebHost();

    static void Describe(engine::Type<PublisherInfos>& type);
};

/// A button that opens an app's store page, in the store's own form where it can.
class OpenApp : public engine::Component {
public:
    std::string url;

    void OpenApplication();
    /// The address as OpenApplication opens it.
    static std::string StoreForm(const std::string& url);

    static void Describe(engine::Type<OpenApp>& type);
    void Start() override;
};

/// Opens the publisher's Twitter page on pointer up.
class TwitterButton : public engine::PointerHandler {
public:
    static void OpenTwitter();
    unsigned Handles() const override { return kUp; }
    void OnPointerUp(engine::PointerEvent&) override { OpenTwitter(); }
    static void Describe(engine::Type<TwitterButton>& type);
};

/// Opens the publisher's Facebook page on pointer up.
class FaceBookButton : public engine::PointerHandler {
public:
    static void OpenFacebook();
    unsigned Handles() const override { return kUp; }
    void OnPointerUp(engine::PointerEvent&) override { OpenFacebook(); }
    static void Describe(engine::Type<FaceBookButton>& type);
};
