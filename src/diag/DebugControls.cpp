#include "diag/DebugControls.h"

#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

using namespace engine;

namespace {

// Runs a waiting feature's hook, or says that the key does nothing yet.
void Fire(Event<>& hook, const char* key, const char* effect) {
    if (hook.Empty()) {
        FLICK_LOG("debug key " << key << " (" << effect << ") does nothing: not in the game yet");
        return;
    }
    hook.Invoke();
}

} // namespace

// A field that is selected but not focused does not block the keys, and neither does an empty
// selection.
bool DebugControls::TypingText() {
    GameObject* selected = EventSystem::currentSelectedGameObject();
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->isFocused();
}

void DebugControls::LateUpdate() {
    if (!enabled) return;
    if (KeyDown(KeyCode::V)) StockManager::OnDebugMoneyKey();
    // The frame-rate sampler has already slowed time for key I this frame.
    if (KeyDown(KeyCode::I)) GameManager::FinishLevel();
    if (KeyDown(KeyCode::B)) Fire(BreakGlassKey, "B", "break every glass pane");
    if (KeyDown(KeyCode::E)) Fire(ElectricSparksKey, "E", "electric box sparks");
    if (KeyDown(KeyCode::M)) Fire(QuestPulseKey, "M", "quest item pulse");
    if (KeyDown(KeyCode::J)) Fire(SkillOfferKey, "J", "open the skill offer");
    if (KeyDown(KeyCode::H)) Fire(TransformationKey, "H", "transformation");
    if (KeyDown(KeyCode::U)) Fire(UpgradesPanelKey, "U", "upgrades panel");
}

// Clearing drops the subscribers too, so a hook key only logs again until its feature subscribes
// anew.
void DebugControls::ResetForTests() {
    enabled = false;
    BreakGlassKey.Clear();
    ElectricSparksKey.Clear();
    QuestPulseKey.Clear();
    SkillOfferKey.Clear();
    TransformationKey.Clear();
    UpgradesPanelKey.Clear();
}
