// Host alerts: message boxes owned by the frame, with fixed buttons per alert id.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// The alert text := each non-empty string followed by a line feed.
void SetAlertText(const LengthPrefixedString* s1, const LengthPrefixedString* s2,
                  const LengthPrefixedString* s3, const LengthPrefixedString* s4);
// 131 OK; 132 Yes/No (No default): Yes 2, No 1; 133 Yes/No (Yes default): Yes 1, No 2;
// 134, 135, 136 Yes/No/Cancel with the default on Yes, No, Cancel; 158 OK; 160 OK without
// icon. Any other id shows nothing and gives 0.
std::int32_t Alert(std::int32_t id, std::int32_t unused);
// OK and Yes 1, Cancel 2, No 3, anything else 0.
std::int32_t MapAlertButton(std::int32_t windowsButton);

// Template 137: the message above buttons 2, 3 and 4 with the three texts (an empty text hides
// its button). Default 1 to 3 makes button default + 1 the default and focused one; 0 keeps the
// template's. The result is the button id less one; Escape and the close box give 1.
std::int32_t ChoiceDialog(const char* message, const char* text1, const char* text2,
                          const char* text3, std::int32_t templateId, std::int32_t defaultButton);

} // namespace Host
