#pragma once

namespace fenlor { inline bool StatusWindowOpen = false; }
