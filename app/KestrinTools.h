// Kestrin's command line for the Shell's tool commands (Tools > Tool Command...) and the
// External module "Out" that loaded modules may import.
#pragma once

#include "runtime/OpenArray.h"

namespace KestrinTools {

// Registers "Out" in "/SystemLibrary" and binds the Tools menu's Tool Command... item; call
// once the Shell's menus are installed.
void Install();
// Runs one command line: its first word names the tool command, the next words are its
// arguments; an unknown word or a missing argument gets a message in the List.
void RunToolLine(ConstCharArray line);
// Tools > Tool Command...: asks for a line, runs it and shows the List.
void AskToolLine();

} // namespace KestrinTools
