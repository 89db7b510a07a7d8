/*
 * Writes the text found for a key into a node, once at Start and again on each
 * LocalizationChanged.
 */
#include "ui/localized_text.h"

namespace ashgrove {

LocalizedText::LocalizedText(Node& textNode, std::string key)
    : LocalizationKey(std::move(key)), node_(textNode) {}

LocalizedText::~LocalizedText() {
    // The handler captures this, so it must leave the event before the object is gone.
    if (token_) LocalizationManager::LocalizationChanged.Unsubscribe(*token_);
}

void LocalizedText::Start() {
    Apply();
    // A repeated Start refreshes the text but must not subscribe a second time.
    if (!token_) {
        token_ = LocalizationManager::LocalizationChanged.Subscribe([this] { Apply(); });
    }
}

void LocalizedText::Apply() {
    // An empty key leaves the text the scene gave the widget.
    Node* node = node_.get();
    if (LocalizationKey.empty() || node == nullptr) return;
    Text& text = node->text() != nullptr ? *node->text() : node->AddText();
    text.text = LocalizationManager::Localize(LocalizationKey);
}

}  // namespace ashgrove
