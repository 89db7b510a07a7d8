#pragma once
// The companion of a text widget whose text is looked up by key: it shows the localised text
// when the scene starts and again whenever the language changes, until it is destroyed.
#include <optional>
#include <string>

#include "platform/node.h"
#include "ui/localization.h"

namespace ashgrove {

class LocalizedText {
  public:
    LocalizedText(Node& textNode, std::string key);
    ~LocalizedText();
    LocalizedText(const LocalizedText&) = delete;
    LocalizedText& operator=(const LocalizedText&) = delete;

    // When the scene starts: shows the text and listens to LocalizationChanged.
    void Start();

    std::string LocalizationKey;

  private:
    void Apply();

    NodeRef node_;
    std::optional<LocalizationEvent::Token> token_;
};

}  // namespace ashgrove
