/*
 * Turns the end of a charge into a new minion. createSubCumberReplication() makes the action,
 * gives both its methods to a ChargeNode and starts the charge; whichever method is called reports
 * to the caller and removes the action.
 */
#include "enemies/create_sub_cumber_other_action.h"

#include <cmath>

#include "enemies/charge_node.h"
#include "enemies/missile_parent.h"
#include "platform/scene/made.h"
#include "play/game_data.h"

CreateSubCumberOtherAction* CreateSubCumberOtherAction::create(IntPoint c, pf::Object* target,
                                                               pf::SelVoid done, pf::Object* cancelTarget,
                                                               pf::SelVoid cancel) {
  return pf::made<CreateSubCumberOtherAction>([&](CreateSubCumberOtherAction& a) {
    a.cell = c;
    a.done_ = {target, done};
    a.cancel_ = {cancelTarget, cancel};
    return true;
  });
}

void CreateSubCumberOtherAction::afterAction() {
  // The callback or the removal may release the last other reference, so this one keeps the node
  // alive until the method returns. After the end of the play no minion is requested, but the
  // caller still hears back.
  pf::Ref<CreateSubCumberOtherAction> keep(this);
  GameData* g = GameData::sharedGameData();
  if (!g->isPlayOver) g->communication("CP_createSubCumber", cell);
  done_();
  removeFromParent(true);
}

void CreateSubCumberOtherAction::cancelAction() {
  pf::Ref<CreateSubCumberOtherAction> keep(this);
  cancel_();
  removeFromParent(true);
}

void MissileParent::createSubCumberReplication(pf::Point p, pf::Object* target, pf::SelVoid member) {
  // For p.x = 100 this is 49.5 + 1 = 50.5, rounded to 51.
  IntPoint c(static_cast<int>(std::round((p.x - 1) * 0.5f + 1)),
             static_cast<int>(std::round((p.y - 1) * 0.5f + 1)));
  // Completion and cancelling share one callback, so the caller cannot tell them apart.
  CreateSubCumberOtherAction* action = CreateSubCumberOtherAction::create(c, target, member, target, member);
  if (!action) return;
  addChild(action);
  ChargeNode* charge = ChargeNode::create(p, CreateSubCumberOtherAction::kChargeFrames, nullptr, nullptr,
                                          action, pf::sel(&CreateSubCumberOtherAction::afterAction), action,
                                          pf::sel(&CreateSubCumberOtherAction::cancelAction));
  if (!charge) return;
  addChild(charge);
  charge->startCharge();
  chargeArray->add(charge);
}
