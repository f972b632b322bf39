#pragma once

#include <functional>
#include <string>

#include "board/RowCol.h"
#include "board/qam_ContactSubject.h"
#include "data/LevelRecords.h"
#include "data/qam_GameBubbleData.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class b2Body;
class b2World;
class qam_BubbleBoard;

namespace engine {
class Armature;
}

// One bubble in every phase of its life: ready at the launcher, flying as a shot, fixed in a cell,
// popping, or falling into the catch zone. It carries its kind's record, the level cell it came
// from, the state flags the board logic reads and writes, a display (its armature, tag 8888, also
// the user data of its body), an optional cloud cover, and a Box2D body that hangs from an anchor
// body by four springs. The body is destroyed through the world by the operations below, never by
// the destructor; the world outlives every body it holds.
class qam_GameBubble : public engine::Node, public qam_ContactSubject {
  public:
    static constexpr int kDisplayTag = 8888;
    static constexpr int kDisplayZOrder = 2;
    static constexpr int kCloudTag = 1;
    static constexpr int kCloudZOrder = 6000;
    // Carried by the bubble node while its pop animation runs; the end of a level waits for it.
    static constexpr int kPoppingTag = 75687;
    static constexpr int kRaisedZOrder = 5001;
    static constexpr float kPopStagger = 0.07f;  // seconds per IRemoveIndex
    static constexpr int kBlackHoleLives = 3;
    static constexpr int kColours = 8;
    // Body circles in metres: a board bubble's (32 points) and a launcher bubble's (18 points).
    static constexpr float kFullRadius = 1.0f;
    static constexpr float kReadyRadius = 0.5625f;

    // Every creation returns an auto-released bubble, or null when its kind cannot be found.
    static qam_GameBubble* create(const BUBBLE_DATA& type, qam_BubbleBoard* board);
    static qam_GameBubble* create(const LEVELDATA& cell, qam_BubbleBoard* board);
    // A kind the level offers that still hangs just above the first empty row.
    static qam_GameBubble* createReadyBubble(qam_BubbleBoard* board);
    // A kind placed with level value I 0 shows the colour of its placement's C, one armature per
    // colour, and play may change that colour (a gem takes the colour of a shot of another one).
    static bool isColouredKind(const BUBBLE_DATA& kind, int placementI);

    using engine::Node::init;
    virtual bool init(const LEVELDATA& cell, qam_BubbleBoard* board);
    virtual bool initReadyBubble(qam_BubbleBoard* board);
    virtual bool init(const BUBBLE_DATA& type, qam_BubbleBoard* board);

    int getRowIndex() const override { return row_; }
    virtual void setRowIndex(int row) { row_ = row; }
    virtual int getColumnIndex() const { return col_; }
    virtual void setColumnIndex(int col) { col_ = col; }
    virtual bool getIsMoving() const { return isMoving_; }
    virtual void setIsMoving(bool v) { isMoving_ = v; }
    bool getIsCollision() const override { return isCollision_; }
    void setIsCollision(bool v) override { isCollision_ = v; }
    virtual bool getIsRemoving() const { return isRemoving_; }
    virtual void setIsRemoving(bool v) { isRemoving_ = v; }
    virtual bool getIsRemove() const { return isRemove_; }
    virtual void setIsRemove(bool v) { isRemove_ = v; }
    virtual bool getIsSleep() const { return isSleep_; }
    virtual void setIsSleep(bool v) { isSleep_ = v; }
    virtual bool getIsShow() const { return isShow_; }
    virtual void setIsShow(bool v) { isShow_ = v; }
    bool getIsfall() const override { return isFall_; }
    virtual void setIsfall(bool v) { isFall_ = v; }
    virtual bool getIsFunction() const { return isFunction_; }
    virtual void setIsFunction(bool v) { isFunction_ = v; }
    virtual int getLefe() const { return lefe_; }
    virtual void setLefe(int v) { lefe_ = v; }
    virtual bool getIsReadyMove() const { return isReadyMove_; }
    virtual void setIsReadyMove(bool v) { isReadyMove_ = v; }
    bool getIsHuoQiu() const override { return isHuoQiu_; }
    virtual void setIsHuoQiu(bool v) { isHuoQiu_ = v; }
    bool getIsZhaDan() const override { return isZhaDan_; }
    virtual void setIsZhaDan(bool v) { isZhaDan_ = v; }
    bool getIsCaiQiu() const override { return isCaiQiu_; }
    virtual void setIsCaiQiu(bool v) { isCaiQiu_ = v; }
    virtual bool getIsShanDianRemoving() const { return isShanDianRemoving_; }
    virtual void setIsShanDianRemoving(bool v) { isShanDianRemoving_ = v; }
    virtual int getIRemoveIndex() const { return removeIndex_; }
    virtual void setIRemoveIndex(int v) { removeIndex_ = v; }
    virtual bool getIsWaitRemove() const { return isWaitRemove_; }
    virtual void setIsWaitRemove(bool v) { isWaitRemove_ = v; }
    virtual bool getIsHuoQiuMoving() const { return isHuoQiuMoving_; }
    virtual void setIsHuoQiuMoving(bool v) { isHuoQiuMoving_ = v; }
    virtual bool getIsReadyShow() const { return isReadyShow_; }
    void setIsReadyShow(bool v) override { isReadyShow_ = v; }
    virtual bool getIsSkill() const { return isSkill_; }
    virtual void setIsSkill(bool v) { isSkill_ = v; }
    bool getIsSkip() const override { return isSkip_; }
    void setIsSkip(bool v) override { isSkip_ = v; }
    virtual bool getIsRemoveBack() const { return isRemoveBack_; }
    virtual void setIsRemoveBack(bool v) { isRemoveBack_ = v; }
    virtual int getNum() const { return num_; }
    virtual void setNum(int v) { num_ = v; }
    virtual bool getIsShootBubble() const { return isShootBubble_; }
    void setIsShootBubble(bool v) override { isShootBubble_ = v; }

    int getKindCode() const override { return type_.kindCode; }
    const BUBBLE_DATA& getType() const { return type_; }
    const LEVELDATA& getLevelCell() const { return levelCell_; }
    int getReadySlot() const { return readySlot_; }
    bool isFullSize() const { return fullSize_; }
    bool isJoined() const { return joined_; }
    engine::Node* getDisplay() const { return display_; }
    engine::Armature* getCloud() const { return cloud_; }

    void setBubbleColor(int colour) { colour_ = colour; }
    int getBubbleColor() const { return colour_; }
    // A colour number 0 to 7, uniformly.
    static int randomColor();

    // --- body and display
    // Stores the world, the anchor body, the cell ((-1, -1) for a launcher slot), the size and the
    // slot; makes the display and, for kinds with one, the body; puts on the cloud cover.
    void initBody(b2World* world, b2Body* anchor, const RowCol& cell, bool fullSize, int readySlot);
    void createBody();
    // Joins the body to the anchor body around `point` (board points) with four springs.
    void addJoint(const engine::Vec2& point);
    void removeJoint();
    void removeBody();
    b2Body* GetBody() const { return body_; }
    // For bubbles far from view: no body, hidden; and back.
    void concealBody();
    void showBody();
    // showBody without touching visibility.
    void showBody2();
    // showBody2 with a body that is made asleep and hangs from no springs, for a bubble whose body
    // goes again right after the next step: the world's broad phase becomes what showBody2 would
    // make it, while the step has nothing to solve for it.
    void showBody2Unjoined();

    // --- leaving the board
    // The pop: scheduled after kPopStagger x IRemoveIndex, then scored, animated and removed.
    void removeBubble();
    // Gone at once, without a pop.
    void removeBubble2();
    // Cut loose: falls through the board's bubbles with a kick and some spin.
    void fallBubble();
    // The same for the bonus shots thrown at the end of a level: heavier, and no kick.
    void fallBubble2();
    void removeZhaDan();
    void removeHuoQiu();
    void removeCaiQiu();

    // --- conversions and state
    void changeToHuoQiu();
    void changeToZhaDan();
    void changeToCaiQiu();
    void changeBaoshiColor(int colour);
    // A black hole takes a shot: false when it is full (its last life), else true.
    bool reduceLife();
    void setRowColIndex(int row, int col);
    // The first row from the top whose cells are all empty; 0 when every row holds a bubble.
    int getBoardRow() const;
    void addFunction();
    void removeYunduo();

    // --- animations
    void playRound();
    void playMoving();
    void playArmature(const std::string& name);

    // The armature name of the display: column 2, filled with level value C for coloured kinds.
    std::string armatureName() const;

  protected:
    qam_GameBubble() = default;

  private:
    enum class SkillShot { HuoQiu, ZhaDan, CaiQiu };

    bool hasDisplayKind() const;
    bool isColouredKind() const;
    bool hasCell() const { return row_ != -1 && col_ != -1; }
    engine::Vec2 cellDisplayPosition() const;
    engine::Vec2 bodyStartPosition() const;
    void createDisplay();
    // An unjoined body is made asleep: it goes again before it could move.
    void createBody(bool joined);
    void replaceDisplay(const std::string& armature);
    void addBodyFixtures(b2Body* body);
    void setFirstFixtureSensor(bool sensor);
    void setFallFixtures(float density, float friction, float restitution);
    void popNow();
    void changeToSkillShot(SkillShot kind, const char* armature);
    void burstSkillShot(const char* movement, bool asRemoving);
    // Plays the movement on the display's armature; `then` runs once at its next movement event,
    // or on the next frame when there is no such movement to wait for.
    void playThen(const std::string& movement, std::function<void()> then);
    // Leaves the parent; the bubble lives on until the end of the frame for its callers.
    void leaveParent();

    qam_BubbleBoard* board_ = nullptr;
    bool fullSize_ = false;
    int row_ = -1;
    int col_ = -1;
    bool isMoving_ = false;
    bool isCollision_ = false;
    bool isRemoving_ = false;
    bool isRemove_ = false;
    bool isSleep_ = false;
    bool isShow_ = true;
    bool isFall_ = false;
    bool isFunction_ = false;
    int lefe_ = kBlackHoleLives;
    bool isReadyMove_ = false;
    bool isHuoQiu_ = false;
    bool isZhaDan_ = false;
    bool isCaiQiu_ = false;
    bool isShanDianRemoving_ = false;
    int removeIndex_ = 0;
    bool isWaitRemove_ = false;
    bool isHuoQiuMoving_ = false;
    bool isReadyShow_ = true;
    bool isSkill_ = false;
    bool isSkip_ = false;
    bool isRemoveBack_ = false;
    int num_ = 0;
    bool isShootBubble_ = false;
    int readySlot_ = 0;
    LEVELDATA levelCell_;
    BUBBLE_DATA type_;
    engine::Node* display_ = nullptr;       // a child; an armature unless its name was unknown
    engine::Armature* armature_ = nullptr;  // the display when it is an armature
    engine::Armature* cloud_ = nullptr;     // a child of the display
    bool joined_ = false;
    b2World* world_ = nullptr;
    b2Body* anchor_ = nullptr;
    b2Body* body_ = nullptr;
    RowCol bodyCell_{-1, -1};
    int colour_ = 0;
};
