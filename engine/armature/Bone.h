#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

// One bone of an armature: a node placed in its parent bone's space, with its child bones as child
// nodes. It has display slots and shows at most one of them, drawn beneath its child bones. A slot
// holds a picture made from the armature file, any node put there by code (a label, say), or
// nothing. The bone itself has no size; its opacity and colour cascade into what it shows.
class Bone : public Node {
  public:
    // Builds the display slots of the data (pictures through the texture cache; a picture that
    // cannot be loaded leaves its slot empty) and takes the setup pose.
    static Bone* create(const BoneData& data);

    const std::string& getBoneName() const { return name_; }

    int getDisplayCount() const { return static_cast<int>(displays_.size()); }
    // The shown slot, -1 for none.
    int getDisplayIndex() const { return displayIndex_; }
    // The shown node; null when no slot is shown or the shown slot is empty.
    Node* getDisplay() const { return getDisplayAt(displayIndex_); }
    // Null for an empty slot or an index out of range.
    Node* getDisplayAt(int index) const;

    // Puts the node into slot `index`, replacing what was there (0 .. count - 1), or into a new last
    // slot (index == count). When the slot is the shown one, the bone shows the node at once. The
    // node keeps its own position, rotation and scale within the bone. False, with one log line, for
    // a null node, a node that already has a parent, or an index out of range.
    bool addDisplay(Node* display, int index);
    // Shows slot `index` (-1: nothing). False, with one log line, for an index out of range.
    bool changeDisplayWithIndex(int index);
    // Whether code has put a display into a slot (addDisplay).
    bool hasDisplayFromCode() const { return displayFromCode_; }

    void applyPose(const BonePose& pose);

  protected:
    Bone() = default;
    bool initWithData(const BoneData& data);

  private:
    void show(int index);

    std::string name_;
    std::vector<RefPtr<Node>> displays_;  // null for an empty slot
    int displayIndex_ = -1;
    bool displayFromCode_ = false;
};

}  // namespace engine
