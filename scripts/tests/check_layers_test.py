#!/usr/bin/env python3
"""The layering check catches each kind of fault, and passes a tree that keeps the rules.

Each case builds a small tree of its own in a scratch folder: a well-layered base, plus the
one file the case adds; the check must pass the base and fail with the case's message.
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "check-layers")

BASE = {
    "vilo-types/id.h": "#pragma once\n",
    "vilo-store/connection.h": '#include "vilo-types/id.h"\n',
    "vilo-oplog/oplog_store.cpp": 'const char* q = "SELECT seq FROM oplog";\n',
    "vilo-core/engine/CMakeLists.txt": "vilo_core_area(engine)\n",
    "vilo-core/engine/engine.h": '#include "vilo-oplog/oplog_store.h"\n',
    "vilo-core/perm/CMakeLists.txt": "vilo_core_area(perm USES engine)\n",
    "vilo-core/perm/perm.h": '#include "vilo-core/engine/engine.h"\n',
    "vilo-core/doc/CMakeLists.txt": "vilo_core_area(doc USES engine perm\n  DEPS fmt::fmt)\n",
    "vilo-core/doc/doc.cpp": '#include "vilo-core/perm/perm.h"\n#include "vilo-core/doc/doc.h"\n',
    "vilo-core/tests/doc_test.cpp": '#include "vilo-core/doc/doc.h"\n',
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayers(unittest.TestCase):
    def test_a_well_layered_tree_passes(self):
        code, out = run_check(BASE)
        self.assertEqual((code, out), (0, ""))

    def test_each_fault_is_caught(self):
        cases = [
            ("an include of an undeclared area",
             {"vilo-core/perm/grant.cpp": '#include "vilo-core/doc/doc.h"\n'},
             "vilo-core/perm/grant.cpp: includes area doc, which vilo-core-perm does not declare"),
            ("a cycle among the declared areas",
             {"vilo-core/perm/CMakeLists.txt": "vilo_core_area(perm USES engine doc)\n"},
             "the areas' declared uses form a cycle: doc -> perm -> doc"),
            ("an area without a declaration",
             {"vilo-core/pos/sale.cpp": "int x;\n"},
             "vilo-core/pos: no vilo_core_area(pos ...)"),
            ("an engine that uses an area",
             {"vilo-core/engine/CMakeLists.txt": "vilo_core_area(engine USES perm)\n"},
             "vilo-core/engine: the kernel uses no other area"),
            ("a library including one above it",
             {"vilo-store/statement.cpp": '#include "vilo-core/engine/engine.h"\n'},
             "vilo-store/statement.cpp: includes vilo-core/engine/engine.h, above vilo-store"),
            ("Qt in the core",
             {"vilo-core/doc/view.cpp": "#include <QString>\n"},
             "vilo-core/doc/view.cpp: includes QString; vilo-core uses no Qt"),
            ("SQLite's header outside the store",
             {"vilo-core/doc/codes.cpp": "#include <sqlite3.h>\n"},
             "vilo-core/doc/codes.cpp: includes sqlite3.h"),
            ("SQL on the operation log outside its library",
             {"vilo-core/doc/heads.cpp": 'auto q = "SELECT seq FROM oplog_heads h";\n'},
             "vilo-core/doc/heads.cpp: SQL on oplog_heads"),
        ]
        for name, extra, message in cases:
            with self.subTest(name):
                code, out = run_check({**BASE, **extra})
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
