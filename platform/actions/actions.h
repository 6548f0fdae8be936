// Every action kind in one include.
#pragma once

#include "platform/actions/action.h"
#include "platform/actions/composite_actions.h"
#include "platform/actions/frame_animation.h"
#include "platform/actions/instant_actions.h"
#include "platform/actions/interval_actions.h"
#include "platform/actions/page_turn.h"
