/*
 * Runs a drop-down list whose entries are cloned from a template and whose choice is kept as a
 * string. Init matches the entries to the list, lays them out through UpdateSizeInfo, sets the
 * choice and folds. A click flips an entry, whose toggle event leads to OnElementToggle; that
 * restores the single tick and calls Value, which tells the listeners and then refreshes the
 * labels. ToggleFold moves the menu to or from the root canvas through SetSortOrder, then animates
 * scale, alpha and arrow. UpdateSizeInfo must run before folding, as it picks the folded scale for
 * the direction.
 */
#include "ui/drop_down_item.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "services/tween/tween.h"

// Reached by name: ToggleFold (the header and the mask), OnElementToggle (an entry's toggle
// event), Init, and an entry's Toggle.

namespace {

/// Seconds a full fold or a full turn of the arrow takes.
constexpr float kFoldTime = 0.5f;

std::string TimeText() {
    auto* e = engine::Engine::CurrentOrNull();
    return engine::ShortestText(e ? static_cast<float>(e->GetClock().RealTimeSinceStartup()) : 0.0f);
}

}  // namespace

// ---- An entry ----

engine::RectTransform* DropDownItemElement::elementRect() {
    // Looked up on first use and cached; the result is null when the transform is not a
    // RectTransform, so callers test it.
    if (!_elementRect)
        _elementRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&GetTransform()));
    return _elementRect.Get();
}

engine::Vec2 DropDownItemElement::size() {
    auto* rect = elementRect();
    return rect ? rect->Size() : engine::Vec2(0);
}

std::string DropDownItemElement::text() const { return elementText ? elementText->text : std::string(); }

// The object takes the text as its name too, even without a label.
void DropDownItemElement::text(const std::string& value) {
    if (elementText) elementText->SetText(value);
    Object().SetName(value);
}

void DropDownItemElement::isOn(bool value) {
    // Setting the state it already has raises no event, unlike Toggle(), which flips and raises
    // one each time.
    if (value == _isOn) return;
    _isOn = value;
    ToggleEvent();
}

void DropDownItemElement::Toggle() {
    _isOn = !_isOn;
    ToggleEvent();
}

void DropDownItemElement::Toggle(bool flag) { isOn(flag); }

// Lets the list set ticks without its own listener on toggleEvent being called back.
void DropDownItemElement::SetToggleWithoutEvent(bool flag) {
    _isOn = flag;
    UpdateState();
}

void DropDownItemElement::ToggleEvent() {
    // Listeners run before the tick is drawn because they may change _isOn. A click on the chosen
    // entry flips it to false, OnElementToggle sets it back to true, and UpdateState then shows
    // the final state.
    toggleEvent.Invoke();
    UpdateState();
}

void DropDownItemElement::UpdateState() {
    if (checkImage) checkImage->SetEnabled(_isOn);
}

void DropDownItemElement::Describe(engine::Type<DropDownItemElement>& type) {
    type.Field("checkImage", &DropDownItemElement::checkImage)
        .Field("elementText", &DropDownItemElement::elementText)
        .Field("toggleEvent", &DropDownItemElement::toggleEvent)
        .Field("_isOn", &DropDownItemElement::_isOn)
        .Method("Toggle", static_cast<void (DropDownItemElement::*)()>(&DropDownItemElement::Toggle));
}

// ---- The list ----

void DropDownItem::Start() {
    if (!AutoInit) return;
    // The object may be destroyed during the delay, so the callback holds a Ref and tests it.
    engine::Ref<DropDownItem> self(this);
    tween::Service::Get().DelayedCall(autoInitDelayTime, [self] {
        if (self) self->Init();
    });
}

void DropDownItem::Value(const std::string& value) {
    std::string checked = value;
    // A value outside the list is logged and becomes the empty string, which then goes through the
    // same change test as any other.
    if (std::find(itemList.begin(), itemList.end(), value) == itemList.end()) {
        engine::LogError(Object().Name() + " didn't have a selection of Value(" + value + ")");
        checked.clear();
    }
    if (checked == _value) return;
    _value = checked;
    // Listeners already read the new choice from Value(), while the header and the ticks still
    // show the old one until the next call.
    ValueChangeEvent.Invoke(engine::Value::Handle(this));
    UpdateSelectText();
}

void DropDownItem::Init(const std::vector<std::string>& list) {
    std::string selected = _value;
    // A choice that is still in the new list survives; otherwise the first entry is taken. With an
    // empty list the old choice is passed on and cleared by Value.
    if (!list.empty() && std::find(list.begin(), list.end(), selected) == list.end()) selected = list.front();
    Init(list, selected);
}

void DropDownItem::Init(const std::vector<std::string>& list, const std::string& selected) {
    itemList = list;
    // The template itself stays hidden; UpdateSizeInfo activates the entries made from it.
    if (itemPrefab) itemPrefab->Object().SetActive(false);
    bool vertical = direction == DropDownDirction::Up || direction == DropDownDirction::Down;
    engine::Vec2 header = selectValue ? selectValue->size() : engine::Vec2(0);
    // Matches the size across the opening direction to the header: its width for a list opening up
    // or down, its height for one opening left or right.
    if (alignElementWithContent) {
        int axis = vertical ? 0 : 1;
        float length = vertical ? header.x : header.y;
        if (itemButtonRoot) itemButtonRoot->SetSizeWithCurrentAnchors(axis, length);
        if (itemPrefab && itemPrefab->elementRect()) itemPrefab->elementRect()->SetSizeWithCurrentAnchors(axis, length);
    }
    if (itemButtons.size() != itemList.size()) {
        // References to entries that are already gone are dropped first, so the loop below counts
        // and destroys live ones. Going from 5 to 3 entries then removes the last two and reuses
        // the others.
        std::erase_if(itemButtons, [](const engine::Ref<DropDownItemElement>& e) { return !e; });
        while (itemButtons.size() > itemList.size()) {
            GetEngine().Destroy(itemButtons.back()->Object());
            itemButtons.pop_back();
        }
    }
    for (size_t i = 0; i < itemList.size(); ++i) {
        if (i >= itemButtons.size()) {
            // Without a template no entries can be added, so itemButtons may stay shorter than
            // itemList.
            if (!itemPrefab) break;
            engine::SceneObject& copy =
                GetEngine().Clone(itemPrefab->Object(), itemButtonRoot ? itemButtonRoot.Get() : nullptr);
            copy.GetTransform().SetLocalScale(itemPrefab->GetTransform().LocalScale());
            auto* element = copy.GetComponent<DropDownItemElement>();
            // _isOn starts as true, so a new entry is unticked here; UpdateSelectText ticks the
            // chosen one later.
            element->SetToggleWithoutEvent(false);
            // A click on an entry (its toggle event) selects that entry.
            engine::Ref<DropDownItem> self(this);
            engine::Ref<DropDownItemElement> entry(element);
            // Attached only when an entry is created. Reused entries already have the listener,
            // and a second one would handle each click twice.
            element->toggleEvent.AddListener([self, entry] {
                if (self && entry) self->OnElementToggle(entry);
            });
            itemButtons.emplace_back(element);
        }
        DropDownItemElement& element = *itemButtons[i];
        element.text(itemList[i]);
        if (alignElementWithContent && element.elementRect())
            element.elementRect()->SetSizeWithCurrentAnchors(vertical ? 0 : 1, vertical ? header.x : header.y);
    }
    // Needs the final number of entries, and sets the foldScale used just below.
    UpdateSizeInfo(direction);
    if (itemButtonRoot) {
        tween::Service::Get().Kill(*itemButtonRoot);
        // Snaps to the current fold state for the new direction, so the closing ToggleFold starts
        // from a whole position and has nothing to scale if the list was folded.
        itemButtonRoot->SetLocalScale(foldFlag ? foldScale : unfoldScale);
    }
    // Assigning first makes Value find no change, so a valid initial choice raises no event. A
    // choice missing from the list is still logged and cleared, which does raise one unless it was
    // empty already.
    _value = selected;
    Value(selected);
    // Value returns early on an unchanged choice, so labels and ticks are refreshed here.
    UpdateSelectText();
    ToggleFold(true);
}

void DropDownItem::Init(const std::vector<std::string>& list, const std::string& selected,
                        const std::vector<DropDownItem*>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) {
            engine::LogError("Init items Null Element Item At Index " + std::to_string(i) + " -> " + TimeText());
            continue;
        }
        items[i]->Init(list, selected);
    }
}

void DropDownItem::AddListener(const engine::Event::Listener& listener, const std::vector<DropDownItem*>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) {
            engine::LogError("AddListener items Null Element Item At Index " + std::to_string(i) + " -> " + TimeText());
            continue;
        }
        items[i]->ValueChangeEvent.AddListener(listener);
    }
}

// With both anchors and the pivot on one point, an anchored position of 0 lays that point of the
// rectangle on the same point of its parent: {0.5, 1} joins the two top edges at their middle.
void DropDownItem::SetAnchorAndPivot(engine::RectTransform& rect, engine::Vec3 point) {
    engine::Vec2 p{point.x, point.y};
    rect.anchorMin = p;
    rect.anchorMax = p;
    rect.pivot = p;
}

// Works out the layout for one direction. Opening down with a header 40 high and three entries 30
// high, offset is -40 and interval -30, so the entries sit at -40, -70 and -100 and the root is
// 130 long, header included. The folded scale is 0 along the opening axis and shrinks the root
// towards its pivot, the edge the list opens from.
void DropDownItem::UpdateSizeInfo(DropDownDirction dir) {
    direction = dir;
    engine::Vec2 h = selectValue ? selectValue->size() : engine::Vec2(0);
    engine::Vec2 e = itemPrefab ? itemPrefab->size() : engine::Vec2(0);
    engine::Vec3 anchor;
    switch (dir) {
        case DropDownDirction::Up:
            offset = {0, h.y, 0}, interval = {0, e.y, 0}, foldScale = {1, 0, 1}, anchor = {0.5f, 0, 0};
            break;
        case DropDownDirction::Down:
            offset = {0, -h.y, 0}, interval = {0, -e.y, 0}, foldScale = {1, 0, 1}, anchor = {0.5f, 1, 0};
            break;
        case DropDownDirction::Left:
            offset = {-h.x, 0, 0}, interval = {-e.x, 0, 0}, foldScale = {0, 1, 1}, anchor = {1, 0.5f, 0};
            break;
        case DropDownDirction::Right:
            offset = {h.x, 0, 0}, interval = {e.x, 0, 0}, foldScale = {0, 1, 1}, anchor = {0, 0.5f, 0};
            break;
    }
    auto n = static_cast<float>(itemButtons.size());
    bool vertical = dir == DropDownDirction::Up || dir == DropDownDirction::Down;
    if (itemButtonRoot) {
        float length = vertical ? std::abs(offset.y + interval.y * n) : std::abs(offset.x + interval.x * n);
        itemButtonRoot->SetSizeWithCurrentAnchors(vertical ? 1 : 0, length);
        SetAnchorAndPivot(*itemButtonRoot, anchor);
        itemButtonRoot->SetAnchoredPosition3D({0, 0, 0});
    }
    if (itemPrefab && itemPrefab->elementRect()) {
        itemPrefab->elementRect()->SetAnchoredPosition3D({0, 0, 0});
        SetAnchorAndPivot(*itemPrefab->elementRect(), anchor);
    }
    for (size_t i = 0; i < itemButtons.size(); ++i) {
        auto* rect = itemButtons[i]->elementRect();
        if (!rect) continue;
        SetAnchorAndPivot(*rect, anchor);
        rect->SetAnchoredPosition3D(offset + interval * static_cast<float>(i));
        itemButtons[i]->Object().SetActive(true);
    }
}

void DropDownItem::UpdateSelectText() {
    if (selectValue) selectValue->text(_value);
    // Entries are matched by label, so with duplicate strings each match is ticked.
    for (auto& e : itemButtons)
        if (e) e->SetToggleWithoutEvent(e->text() == _value);
}

void DropDownItem::OnElementToggle(const engine::Ref<DropDownItemElement>& clickItem) {
    int index = -1;
    for (size_t i = 0; i < itemButtons.size(); ++i)
        if (itemButtons[i].Get() == clickItem.Get()) index = static_cast<int>(i);
    // Needed even if the choice stays the same: the click has flipped the entry, and Value returns
    // before refreshing the ticks when nothing changed.
    for (size_t i = 0; i < itemButtons.size(); ++i)
        if (itemButtons[i]) itemButtons[i]->SetToggleWithoutEvent(static_cast<int>(i) == index);
    // An entry that is not in itemButtons counts as an empty choice.
    Value(index < 0 || static_cast<size_t>(index) >= itemList.size() ? std::string()
                                                                     : itemList[static_cast<size_t>(index)]);
}

engine::Transform& DropDownItem::menuRoot() {
    // With no menu root assigned, the drop-down's own transform is what moves.
    if (!_menuRoot) _menuRoot = engine::Ref<engine::Transform>(&GetTransform());
    return *_menuRoot;
}

// Climbs to the topmost ancestor and takes the canvas there, or else one below it; null if there
// is none.
engine::Canvas* DropDownItem::rootCanvas() {
    engine::Transform* root = &GetTransform();
    while (root->Parent()) root = root->Parent();
    if (auto* c = root->Object().GetComponent<engine::Canvas>()) return c;
    return root->Object().GetComponentInChildren<engine::Canvas>();
}

void DropDownItem::SetSortOrder(bool topFlag) {
    engine::Transform& menu = menuRoot();
    // Recorded at the first call only. Init reaches this by folding, while the menu is still in
    // its own place.
    if (oldSiblingIndex == -1) {
        // Where the menu sits now, so that folding puts it back there.
        oldSiblingIndex = menu.SiblingIndex();
        oldParent = engine::Ref<engine::Transform>(menu.Parent());
    }
    if (menuBgMask) menuBgMask->Object().SetActive(topFlag);
    engine::Canvas* canvas = rootCanvas();
    if (topFlag && canvas) {
        // The mask goes last first and the menu after it, so the menu ends up above the mask and
        // the mask above the rest of the canvas.
        if (menuBgMask) menuBgMask->SetParent(&canvas->GetTransform(), true);
        if (menuBgMask) menuBgMask->SetAsLastSibling();
        menu.SetParent(&canvas->GetTransform(), true);
        menu.SetAsLastSibling();
    } else if (!topFlag) {
        if (menuBgMask) {
            menuBgMask->SetParent(&GetTransform(), true);
            menuBgMask->SetAsFirstSibling();
        }
        if (oldParent) {
            menu.SetParent(oldParent.Get(), true);
            menu.SetSiblingIndex(oldSiblingIndex);
        }
    }
    if (menuBgMask) {
        // Anchors at the corners with zero offsets make the mask fill its parent. This comes after
        // the moves above because it is relative to the new parent.
        menuBgMask->SetAnchoredPosition({0, 0});
        menuBgMask->anchorMax = {1, 1};
        menuBgMask->anchorMin = {0, 0};
        menuBgMask->SetOffsetMin({0, 0});
        menuBgMask->SetOffsetMax({0, 0});
    }
}

void DropDownItem::ToggleFold(bool flag) {
    // Folding puts the menu back at once, so the closing animation already plays in its original
    // place.
    SetSortOrder(!flag);
    foldFlag = flag;
    auto& tweens = tween::Service::Get();
    if (itemButtonRoot) {
        tweens.Kill(*itemButtonRoot);
        engine::Vec3 target = flag ? foldScale : unfoldScale;
        // The time shrinks with the distance left: from a half-open scale of 0.5 to 0 it is 0.25
        // seconds, and repeating the current state takes none.
        float time = kFoldTime * glm::length(itemButtonRoot->LocalScale() - target);
        tweens.Scale(*itemButtonRoot, target, time);
        if (auto* group = itemButtonRoot->Object().GetComponent<engine::CanvasGroup>()) {
            engine::Ref<engine::CanvasGroup> g(group);
            // The alpha tween has the group as its target, so it must be killed separately from
            // the scale tween on the root.
            tweens.Kill(*group);
            float alpha = flag ? 0.0f : 1.0f;
            tweens
                .To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha,
                           kFoldTime * std::abs(group->alpha - alpha))
                .SetTarget(group);
        }
    }
    float span = glm::length(foldArrowRotation - unfoldArrowRotation);
    // The span divides the time below, so equal folded and unfolded rotations skip the turn. With
    // a span of 90, an arrow at 45 degrees from its target takes 0.25 seconds.
    if (foldArrowFlag && span > 0) {
        tweens.Kill(*foldArrowFlag);
        engine::Vec3 target = flag ? foldArrowRotation : unfoldArrowRotation;
        float time = kFoldTime * glm::length(foldArrowFlag->LocalEulerAngles() - target) / span;
        tweens.Rotate(*foldArrowFlag, target, time);
    }
}

// ToggleFold and Init are overloaded, so the casts select the versions without arguments; a bare
// member name would be ambiguous.
void DropDownItem::Describe(engine::Type<DropDownItem>& type) {
    type.Field("alignElementWithContent", &DropDownItem::alignElementWithContent)
        .Field("AutoInit", &DropDownItem::AutoInit)
        .Field("autoInitDelayTime", &DropDownItem::autoInitDelayTime)
        .Field("foldFlag", &DropDownItem::foldFlag)
        .Field("direction", &DropDownItem::direction)
        .Field("foldArrowFlag", &DropDownItem::foldArrowFlag)
        .Field("selectValue", &DropDownItem::selectValue)
        .Field("itemPrefab", &DropDownItem::itemPrefab)
        .Field("itemButtonRoot", &DropDownItem::itemButtonRoot)
        .Field("menuBgMask", &DropDownItem::menuBgMask)
        .Field("_menuRoot", &DropDownItem::_menuRoot)
        .Field("itemList", &DropDownItem::itemList)
        .Field("ValueChangeEvent", &DropDownItem::ValueChangeEvent)
        .Method("ToggleFold", static_cast<void (DropDownItem::*)()>(&DropDownItem::ToggleFold))
        .Method("OnElementToggle", &DropDownItem::OnElementToggle)
        .Method("Init", static_cast<void (DropDownItem::*)()>(&DropDownItem::Init));
}
