#!/usr/bin/python3
"""Works the main window through assistive technology alone.

Finds the window titled "Quellmoor" on the accessibility bus; moves the
slider named "Number of passes" to 9 through its value and hears the change
announced (the slider's value, the label's new words); then finds the push
button named DELETE and the text field named "Confirmation" by their roles
and names, puts the phrase into the field and presses the button through its
action.

Exit status: 0 done; 1 the window, a control or an action was not as
expected (the message says which); 77 the accessibility bus cannot be
reached or no application shows up on it (the caller skips).
"""
import sys
import time

try:
    import pyatspi
except ImportError:
    print("pyatspi is not installed", file=sys.stderr)
    sys.exit(77)

TIMEOUT = 30
PHRASE = "Confirm Delete"


def find(node, wanted, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if wanted(node):
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), wanted, depth + 1)
            if hit is not None:
                return hit
    except Exception:  # an object gone meanwhile
        return None
    return None


def main_window():
    deadline = time.time() + TIMEOUT
    seen_application = False
    while time.time() < deadline:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is None:
                    continue
                seen_application = True
                window = find(app, lambda n: n.getRoleName() in ("frame", "window", "dialog") and n.name == "Quellmoor")
                if window is not None:
                    return window
        except Exception as e:  # the registry is not up (yet)
            last = e
        time.sleep(0.2)
    if not seen_application:
        print("no application on the accessibility bus", file=sys.stderr)
        sys.exit(77)
    print("no window titled Quellmoor", file=sys.stderr)
    sys.exit(1)


def hear_slider_move(window):
    """Sets the slider to 9 and waits for the value and the label's name to be announced."""
    from gi.repository import GLib

    slider = find(window, lambda n: n.getRole() == pyatspi.ROLE_SLIDER and n.name == "Number of passes")
    if slider is None:
        print("no slider named 'Number of passes'", file=sys.stderr)
        return False
    value = slider.queryValue()
    if (value.minimumValue, value.maximumValue, value.currentValue) != (8, 50, 8):
        print("the slider reads %s..%s at %s" % (value.minimumValue, value.maximumValue, value.currentValue),
              file=sys.stderr)
        return False
    heard = set()

    def listener(event):
        if event.type.startswith("object:property-change:accessible-value") and event.source == slider:
            heard.add("value")
        if event.type.startswith("object:property-change:accessible-name") and \
                event.source.name == "You will shred files 9 times.":
            heard.add("label")

    pyatspi.Registry.registerEventListener(
        listener, "object:property-change:accessible-value", "object:property-change:accessible-name")
    value.currentValue = 9
    context = GLib.MainContext.default()
    deadline = time.time() + 10
    while heard != {"value", "label"} and time.time() < deadline:
        context.iteration(False)
        time.sleep(0.01)
    pyatspi.Registry.deregisterEventListener(
        listener, "object:property-change:accessible-value", "object:property-change:accessible-name")
    if heard != {"value", "label"}:
        print("heard only %s of the slider's move" % sorted(heard), file=sys.stderr)
        return False
    return True


def main():
    window = main_window()
    if not hear_slider_move(window):
        return 1
    button = find(window, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "DELETE")
    field = find(window, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and n.name == "Confirmation")
    if button is None or field is None:
        print("found DELETE: %s, the Confirmation field: %s" % (button is not None, field is not None), file=sys.stderr)
        return 1
    field.queryEditableText().setTextContents(PHRASE)
    if field.queryText().getText(0, -1) != PHRASE:
        print("the field holds %r" % field.queryText().getText(0, -1), file=sys.stderr)
        return 1
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    press = [i for i, name in enumerate(names) if name.lower() == "press"]
    if not press:
        print("DELETE offers no press action: %s" % names, file=sys.stderr)
        return 1
    action.doAction(press[0])
    return 0


sys.exit(main())
