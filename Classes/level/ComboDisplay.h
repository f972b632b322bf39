#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Armature;
class LabelAtlas;
class Node;
}  // namespace engine

class UiConfig;

// One combo label: an armature whose bone shows the count as an atlas label.
struct COMBOFONTWITHHIT {
    int num = 0;
    engine::RefPtr<engine::Armature> armature;
    engine::LabelAtlas* label = nullptr;  // held by the armature's bone
    std::string displayname;
    std::string addstr;
};

// One combo effect, shown at certain counts.
struct COMBOARMWITHHIT {
    int num = 0;
    bool current = false;
    engine::RefPtr<engine::Armature> armature;
    std::string displayname;
    bool playing = false;
    bool shown = false;
};

// The combo count of a level shown with the UI configuration's combo labels and combo effects.
// The armatures are added to the given parents and live there; the lists keep references.
class ComboDisplay {
  public:
    static constexpr const char* kPopEffect = "qam_comboFX_pop";
    static constexpr int kPopEffectZOrder = 50000;

    // Builds both lists. `controller` takes the labels and most effects; `beneath` (may be null:
    // then the controller) takes the "current" effects other than the pop effect.
    void build(const UiConfig& config, engine::Node* controller, engine::Node* beneath);
    // Records the count and updates both displays.
    void gameComb(int count);
    int getCount() const { return count_; }

    // The label entry used for a count: -1 when the list is empty or the count is below the first
    // entry's number, else the first entry whose number is at least the count, else the last.
    static int pickLabel(const std::vector<int>& numbers, int count);

    const std::vector<COMBOFONTWITHHIT>& labels() const { return labels_; }
    const std::vector<COMBOARMWITHHIT>& effects() const { return effects_; }

  private:
    void updateLabels(int count);
    void updateEffects(int count);
    static void playAdd(COMBOARMWITHHIT& entry);
    static void playOwn(COMBOARMWITHHIT& entry);

    int count_ = 0;
    std::vector<COMBOFONTWITHHIT> labels_;
    std::vector<COMBOARMWITHHIT> effects_;
};
