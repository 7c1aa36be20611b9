#pragma once
// The application as the phone knows it: its product name and package
// identifier, its page on the store, opening an address in the system's
// browser or store, and handing a text to Android's share mechanism.
#include <optional>
#include <string>

namespace device {

class Application {
public:
    static std::string productName();
    static std::string identifier();

    // The store's app-details address up to and including the query parameter
    // that takes the identifier. A setting: the string preference
    // "StorePageAddress", by default Google Play's.
    static std::string storeDetailsAddress();

    // Hands the address to the system to open. Only when the integer preference
    // "OpenAddresses" allows it (by default only in a windowed run, so tests and
    // tools never start a browser); otherwise the address is logged. False when
    // it was not opened.
    static bool OpenURL(const std::string& url);

    // A plain-text send intent with the subject and the text, through the
    // Android bridge, started from the current activity; wrapped in a chooser
    // with that title if one is given.
    static void ShareText(const std::string& subject, const std::string& text,
                          const std::optional<std::string>& chooserTitle);

    static constexpr const char* kDefaultStoreDetailsAddress =
        "https://play.google.com/store/apps/details?id=";
};

}  // namespace device
