#!/usr/bin/env python3
"""The table of the controls' places committed in tests/e2e/besturingen.json, which the tests of
the installed package read, must be what hutsel-besturingen prints for the screens as they are
built now. On a difference it names the controls and writes the new table beside the old one.

Usage: besturingen_actueel.py HUTSEL-BESTURINGEN BESTURINGEN.JSON"""
import json
import os
import subprocess
import sys


def tabel(besturingen):
    """The table as committed: a control a line."""
    schermen = []
    for scherm in sorted(besturingen):
        regels = [f'  "{naam}": {json.dumps(plek)}' for naam, plek in sorted(besturingen[scherm].items())]
        schermen.append(f' "{scherm}": {{\n' + ",\n".join(regels) + "\n }")
    return "{\n" + ",\n".join(schermen) + "\n}\n"


def main():
    gereedschap, bestand = sys.argv[1], sys.argv[2]
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DBUS_", "AT_SPI"))}
    env["QT_QPA_PLATFORM"] = "offscreen"
    for weg in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(weg, None)
    r = subprocess.run([gereedschap], env=env, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        print(f"{gereedschap} ended with status {r.returncode}: {r.stderr.strip()}")
        return 1
    nu = json.loads(r.stdout)
    with open(bestand, encoding="utf-8") as f:
        vastgelegd = json.load(f)
    if nu == vastgelegd:
        return 0
    for scherm in sorted(set(nu) | set(vastgelegd)):
        a, b = vastgelegd.get(scherm, {}), nu.get(scherm, {})
        for naam in sorted(set(a) | set(b)):
            if a.get(naam) != b.get(naam):
                print(f"{scherm}.{naam}: committed {a.get(naam)}, built {b.get(naam)}")
    nieuw = bestand + ".nieuw"
    with open(nieuw, "w", encoding="utf-8") as f:
        f.write(tabel(nu))
    print(f"the committed table is out of date; the built one is in {nieuw}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
