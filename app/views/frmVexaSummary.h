#pragma once
#include "views/SessionViews.h"
