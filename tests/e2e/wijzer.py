"""A mouse for a headless wlroots compositor: a virtual pointer (the wlr virtual-pointer protocol,
which sway offers) spoken straight over the Wayland socket, since Debian has no tool for it. It
moves to a place on the output and clicks the left button there.

The wire format: each message is the object id, then its size (high 16 bits) and opcode (low 16
bits), then 32-bit arguments; a string is its length with the NUL, then the bytes padded to 4.
"""
import os
import socket
import struct
import time

BTN_LEFT = 0x110


class Wijzer:
    def __init__(self, runtime, display):
        pad = display if display.startswith("/") else os.path.join(runtime, display)
        self.sok = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sok.connect(pad)
        self.buffer = b""
        self.volgende = 2  # 1 is wl_display
        register = self._nieuw()
        self._stuur(1, 1, struct.pack("<I", register))  # wl_display.get_registry
        globalen = self._rondgang(register)
        manager = self._bind(register, globalen, "zwlr_virtual_pointer_manager_v1", 1)
        if manager is None:
            raise OSError("the compositor offers no virtual pointer")
        self.wijzer = self._nieuw()
        self._stuur(manager, 0, struct.pack("<II", 0, self.wijzer))  # create_virtual_pointer(null seat)
        self._rondgang(None)

    def _nieuw(self):
        n = self.volgende
        self.volgende += 1
        return n

    def _stuur(self, object_, opcode, argumenten):
        self.sok.sendall(struct.pack("<II", object_, ((8 + len(argumenten)) << 16) | opcode) + argumenten)

    def _rondgang(self, register):
        """Sends wl_display.sync and reads until its callback is done; returns the globals the
        registry announced meanwhile as {interface: (name, version)}."""
        terug = self._nieuw()
        self._stuur(1, 0, struct.pack("<I", terug))
        globalen = {}
        while True:
            while len(self.buffer) < 8:
                stuk = self.sok.recv(65536)
                if not stuk:
                    raise OSError("the compositor closed the connection")
                self.buffer += stuk
            object_, kop = struct.unpack_from("<II", self.buffer)
            grootte, opcode = kop >> 16, kop & 0xFFFF
            while len(self.buffer) < grootte:
                self.buffer += self.sok.recv(65536)
            bericht, self.buffer = self.buffer[8:grootte], self.buffer[grootte:]
            if object_ == 1 and opcode == 0:  # wl_display.error
                raise OSError(f"protocol error from the compositor: {bericht!r}")
            if register is not None and object_ == register and opcode == 0:  # wl_registry.global
                naam, lengte = struct.unpack_from("<II", bericht)
                interface = bericht[8:8 + lengte - 1].decode()
                versie = struct.unpack_from("<I", bericht, 8 + (lengte + 3) // 4 * 4)[0]
                globalen[interface] = (naam, versie)
            if object_ == terug and opcode == 0:  # wl_callback.done
                return globalen

    def _bind(self, register, globalen, interface, versie):
        if interface not in globalen:
            return None
        naam, _ = globalen[interface]
        nieuw = self._nieuw()
        tekst = interface.encode() + b"\0"
        tekst += b"\0" * (-len(tekst) % 4)
        self._stuur(register, 0, struct.pack("<II", naam, len(interface) + 1) + tekst + struct.pack("<II", versie, nieuw))
        return nieuw

    def _tijd(self):
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def klik(self, x, y, breedte, hoogte):
        """A left click at x, y of an output of breedte x hoogte."""
        self._stuur(self.wijzer, 1, struct.pack("<IIIII", self._tijd(), x, y, breedte, hoogte))  # motion_absolute
        self._stuur(self.wijzer, 4, b"")  # frame
        self._stuur(self.wijzer, 2, struct.pack("<III", self._tijd(), BTN_LEFT, 1))  # button pressed
        self._stuur(self.wijzer, 4, b"")
        self._stuur(self.wijzer, 2, struct.pack("<III", self._tijd(), BTN_LEFT, 0))  # released
        self._stuur(self.wijzer, 4, b"")
        self._rondgang(None)

    def sluit(self):
        self.sok.close()
