#!/usr/bin/python3
"""What a screen reader reads: the client's accessibility tree over AT-SPI, screen by screen.

The client runs against the demo backend from its first start. The walk goes the way a
screen-reader user goes, through the tree's own press actions (and keys typed through the X
server where a field needs text): registration, the issued code, sign-in, home, Live TV,
movies, series and a series' detail, settings and packages. On each screen it fails on a
shown control that is missing (an expected name absent), unnamed, without the action that
uses it, or without its state (focusable; checked, enabled and disabled where they matter).
"""

import argparse
import os
import subprocess
import sys
import time

import pyatspi

# Roles of controls: something a user presses, types into, picks or moves.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_LINK, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_MENU_ITEM,
}
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def states_of(obj):
    try:
        return {pyatspi.stateToString(s) for s in obj.getState().getStates()}
    except Exception:
        return set()


def actions_of(obj):
    try:
        action = obj.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except (NotImplementedError, Exception):
        return []


class Node:
    def __init__(self, obj, window):
        self.obj = obj
        self.role = obj.getRole()
        self.role_name = obj.getRoleName()
        self.name = (obj.name or "").strip()
        self.states = states_of(obj)
        self.window = window

    @property
    def shown(self):
        return "showing" in self.states and "visible" in self.states

    def __repr__(self):
        return "%s %r [%s]" % (self.role_name, self.name, ",".join(sorted(self.states)))


def walk(obj, window, out, depth=0):
    if depth > 60:
        return
    try:
        count = obj.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = obj.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        node = Node(child, window)
        if not node.shown:
            continue
        out.append(node)
        walk(child, window, out, depth + 1)


def tree(app):
    """Every shown node of every window of the application; windows as (index, node list)."""
    nodes = []
    for i in range(app.childCount):
        frame = app.getChildAtIndex(i)
        if frame is None or "showing" not in states_of(frame):
            continue
        walk(frame, i, nodes)
    return nodes


def wait_for(app, predicate, what, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        nodes = tree(app)
        found = predicate(nodes)
        if found:
            return found
        time.sleep(0.2)
    fail("waited %.0f s for %s" % (timeout, what))
    return None


def named(nodes, name, roles=None, prefix=False):
    for n in nodes:
        if (n.name.startswith(name) if prefix else n.name == name) and (roles is None or n.role in roles):
            return n
    return None


def press(app, name, prefix=False, roles=None):
    node = wait_for(app, lambda ns: named(ns, name, roles, prefix), "a control named %r" % name)
    if node is None:
        raise Stop()
    action = node.obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "Toggle", "toggle"):
            action.doAction(i)
            return True
    fail("%r has no press action (%s)" % (name, actions_of(node.obj)))
    raise Stop()


def check_screen(app, screen, expected):
    """Waits for the expected names, then checks every shown control of the main window."""
    def all_there(nodes):
        return nodes if all(named(nodes, e.rstrip("*"), prefix=e.endswith("*")) for e in expected) else None

    nodes = wait_for(app, all_there, "the %s screen's controls" % screen)
    if nodes is None:
        nodes = tree(app)
    missing = [e for e in expected if not named(nodes, e.rstrip("*"), prefix=e.endswith("*"))]
    controls = [n for n in nodes if n.role in CONTROL_ROLES]
    unnamed = [n for n in controls if not n.name]
    stateless = []
    for n in controls:
        acts = actions_of(n.obj)
        if n.role in TEXT_ROLES:
            if "focusable" not in n.states or "editable" not in n.states and "enabled" in n.states:
                stateless.append((n, "a field that cannot take the keys or be edited"))
            continue
        if n.role == pyatspi.ROLE_SLIDER:
            continue
        if not any(a.lower() in ("press", "toggle") for a in acts):
            stateless.append((n, "no press action"))
        # In the main window every control is reached by keyboard (list rows through their list).
        if n.window == 0 and n.role != pyatspi.ROLE_LIST_ITEM and "enabled" in n.states \
                and "focusable" not in n.states:
            stateless.append((n, "not focusable"))
    for e in missing:
        fail("%s: missing %r" % (screen, e))
    for n in unnamed:
        fail("%s: unnamed %r" % (screen, n))
    for n, why in stateless:
        fail("%s: %r: %s" % (screen, n, why))
    print("%s: %d controls, %d missing, %d unnamed, %d without their state"
          % (screen, len(controls), len(missing), len(unnamed), len(stateless)), flush=True)
    return nodes


def expect_state(app, name, state, present, prefix=False, roles=None):
    def ok(nodes):
        n = named(nodes, name, roles, prefix)
        return n if n and ((state in n.states) == present) else None
    if not wait_for(app, ok, "%r %s %s" % (name, "with" if present else "without", state), timeout=10):
        n = named(tree(app), name, roles, prefix)
        fail("%r should %sbe %s: %r" % (name, "" if present else "not ", state, n))


def type_keys(pid, text):
    """Keys through the X server, into the client's window once it has the X focus (no window
    manager hands it over here)."""
    found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--onlyvisible", "--name", "Corvale Pro"],
                           capture_output=True, text=True)
    windows = found.stdout.split()
    if windows:
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], check=False)
        time.sleep(0.3)
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


class Stop(Exception):
    pass


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk_screens(app, args):
    # A first start: registration.
    check_screen(app, "registration", ["HESAP NUMARAMI OLUŞTUR", "Giriş Yap", "WhatsApp Destek", "Telegram Destek",
                                       "Anonim ve Takip Edilemez"])
    press(app, "HESAP NUMARAMI OLUŞTUR")
    # The issued code is read as text once its reveal is over.
    code_node = wait_for(app, lambda ns: named(ns, "Erişim Kodunuz: ", prefix=True), "the issued code as text")
    code = code_node.name.split(":", 1)[1].replace(" ", "").strip() if code_node else ""
    if len(code) != 16:
        fail("the issued code reads %r" % (code_node.name if code_node else None))
    check_screen(app, "issued code", ["Kodu kopyala", "Kodu dosyaya kaydet", "Hesap numaramı kaydettiğimi onaylıyorum",
                                      "Giriş Ekranına Geç", "Zaten Hesabım Var", "Hazır"])
    expect_state(app, "Giriş Ekranına Geç", "enabled", False)
    expect_state(app, "Hesap numaramı kaydettiğimi onaylıyorum", "checked", False)
    press(app, "Hesap numaramı kaydettiğimi onaylıyorum")
    expect_state(app, "Hesap numaramı kaydettiğimi onaylıyorum", "checked", True)
    expect_state(app, "Giriş Ekranına Geç", "enabled", True)
    press(app, "Giriş Ekranına Geç")

    # Sign-in: the field has the keys when the screen opens.
    check_screen(app, "sign-in", ["Erişim Kodu", "Göster", "OTURUM AÇ", "Hesap Oluştur", "Güvenli Erişim"])
    expect_state(app, "Erişim Kodu", "focused", True, roles=TEXT_ROLES)
    # The code just issued may already be in the field; otherwise it is typed.
    button = named(tree(app), "OTURUM AÇ")
    if button is not None and "enabled" not in button.states:
        type_keys(args.pid, code)
    expect_state(app, "OTURUM AÇ", "enabled", True)
    if failures:
        raise Stop()
    press(app, "OTURUM AÇ")

    check_screen(app, "home", ["Corvale Pro ana sayfa", "Canlı TV", "Film", "Dizi", "Profil", "Çıkış", "Filmler",
                               "Sayfayı Ziyaret Et: Filmler", "Filmler: sonraki sayfa"])
    expect_state(app, "Film", "selected", False)

    press(app, "Canlı TV", roles={pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PAGE_TAB})
    check_screen(app, "live", ["Kanal ara", "Kanallarda ara", "Tüm Kanallar", "Kanallar", "1. *", "Favorilere ekle: *"])
    expect_state(app, "Canlı TV", "selected", True)
    expect_state(app, "Kanallar", "focused", True, roles={pyatspi.ROLE_LIST})

    press(app, "Film", roles={pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PAGE_TAB})
    check_screen(app, "movies", ["Film ara", "Yenile", "Filtreleri Temizle", "Kategoriler", "Tüm Filmler"])

    press(app, "Dizi", roles={pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PAGE_TAB})
    nodes = check_screen(app, "series", ["Dizi ara", "Tüm Diziler"])
    first = next((n for n in nodes if n.role == pyatspi.ROLE_LIST_ITEM and n.name), None)
    if first is None:
        fail("series: no series card in the tree")
    else:
        press(app, first.name, roles={pyatspi.ROLE_LIST_ITEM})
        check_screen(app, "series detail", ["Diziyi kapat", "Bölümler"])

    press(app, "Profil")
    check_screen(app, "profile", ["Ayarlar", "Paketleri Gör", "Profil Ayarları"])
    press(app, "Ayarlar")
    check_screen(app, "settings", ["Geri", "Paketler", "Ödemeler", "İletişim"])
    press(app, "Paketler", roles={pyatspi.ROLE_PUSH_BUTTON})
    nodes = wait_for(app, lambda ns: ns if sum(" paketi seç, " in n.name for n in ns) >= 2 else None,
                     "the package buttons")
    nodes = check_screen(app, "packages", ["Geri"])
    choose = sorted({n.name for n in nodes if " paketi seç, " in n.name})
    if len(choose) < 2:
        fail("packages: the package buttons read %r (each should name its package and price)" % choose)



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    args = parser.parse_args()

    app = None
    end = time.monotonic() + 30
    while app is None and time.monotonic() < end:
        app = find_app(args.pid)
        if app is None:
            time.sleep(0.3)
    if app is None:
        print("FAIL: the client never appeared on the accessibility bus")
        return 1
    try:
        walk_screens(app, args)
    except Stop:
        print("stopped: the walk could not go on")
    if failures:
        print("%d problem(s) in the accessibility tree" % len(failures))
        return 1
    print("accessibility tree: every screen complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
