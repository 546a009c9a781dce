#!/usr/bin/python3
"""Opens and seals root-secret escrows without the program's cryptography library.

Argon2id comes from argon2-cffi; XChaCha20-Poly1305 is built here from an HChaCha20 written in
Python and the IETF ChaCha20-Poly1305 of the `cryptography` package (OpenSSL), so a mistake in
how the program composes its primitives cannot hide behind the same code on both sides.

    escrow_independent.py open  PASSWORD SALT_HEX M_KIB T P NONCE_HEX CIPHERTEXT_HEX
        prints the secret in hexadecimal, or exits with 3 when the tag does not check
    escrow_independent.py seal  PASSWORD SECRET_HEX M_KIB T P
        prints SALT_HEX NONCE_HEX CIPHERTEXT_HEX
"""
import os
import struct
import sys

import argon2.low_level as argon2
from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305

MASK = 0xFFFFFFFF


def _rotl(v, c):
    return ((v << c) & MASK) | (v >> (32 - c))


def _quarter(s, a, b, c, d):
    s[a] = (s[a] + s[b]) & MASK; s[d] = _rotl(s[d] ^ s[a], 16)
    s[c] = (s[c] + s[d]) & MASK; s[b] = _rotl(s[b] ^ s[c], 12)
    s[a] = (s[a] + s[b]) & MASK; s[d] = _rotl(s[d] ^ s[a], 8)
    s[c] = (s[c] + s[d]) & MASK; s[b] = _rotl(s[b] ^ s[c], 7)


def hchacha20(key, nonce16):
    s = [0x61707865, 0x3320646E, 0x79622D32, 0x6B206574]
    s += list(struct.unpack("<8I", key)) + list(struct.unpack("<4I", nonce16))
    for _ in range(10):
        _quarter(s, 0, 4, 8, 12); _quarter(s, 1, 5, 9, 13)
        _quarter(s, 2, 6, 10, 14); _quarter(s, 3, 7, 11, 15)
        _quarter(s, 0, 5, 10, 15); _quarter(s, 1, 6, 11, 12)
        _quarter(s, 2, 7, 8, 13); _quarter(s, 3, 4, 9, 14)
    return struct.pack("<8I", *(s[0:4] + s[12:16]))


def _xchacha(key, nonce):
    return ChaCha20Poly1305(hchacha20(key, nonce[:16])), b"\0" * 4 + nonce[16:]


def derive(password, salt, m_kib, t, p):
    return argon2.hash_secret_raw(password.encode(), salt, time_cost=t, memory_cost=m_kib,
                                  parallelism=p, hash_len=32, type=argon2.Type.ID, version=19)


def self_check():
    # The HChaCha20 test vector of the XChaCha20 draft (section 2.2.1).
    key = bytes(range(32))
    nonce = bytes.fromhex("000000090000004a0000000031415927")
    want = "82413b4227b27bfed30e42508a877d73a0f9e4d58a74a853c12ec41326d3ecdc"
    if hchacha20(key, nonce).hex() != want:
        sys.exit("hchacha20 self-check failed")


def main(args):
    self_check()
    if args[0] == "open":
        password, salt, m_kib, t, p, nonce, ct = args[1:]
        key = derive(password, bytes.fromhex(salt), int(m_kib), int(t), int(p))
        aead, n = _xchacha(key, bytes.fromhex(nonce))
        try:
            print(aead.decrypt(n, bytes.fromhex(ct), None).hex())
        except InvalidTag:
            sys.exit(3)
    elif args[0] == "seal":
        password, secret, m_kib, t, p = args[1:]
        salt, nonce = os.urandom(16), os.urandom(24)
        key = derive(password, salt, int(m_kib), int(t), int(p))
        aead, n = _xchacha(key, nonce)
        print(salt.hex(), nonce.hex(), aead.encrypt(n, bytes.fromhex(secret), None).hex())
    else:
        sys.exit("unknown mode")


if __name__ == "__main__":
    main(sys.argv[1:])
