from levelkit import *  # noqa
