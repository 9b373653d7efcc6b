// The pack files the page wrote again while the game runs (?watch=1), as it told the game; the player
// takes them at the end of each frame and hands them to its PackReload. Main thread only.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& changedPackFiles();
