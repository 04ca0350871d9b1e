; nb_arx_select_insert_face: pick a straight edge of a solid, settle the
; planar face at it (the insert face), and get that face's coordinate system,
; the picked edge and the edge of the face opposite it.
;
; Run from the repository root (./nb host examples/select_insert_face.lsp):
; the prompt file is looked up relative to it.
(setq nbkat "examples/install/")

; A plate 10 x 20 x 5. Its edge from (0 0 5) to (10 0 5) lies between the
; top face and the front face.
(command "_.BOX" '(0 0 0) '(10 20 5))

(defun show (label value / names)
  (princ (strcat "\n" label ":"))
  (if (not (and value (listp value)))
    (progn (princ " ") (prin1 value))   ; nil after a failure, T after Esc
    (progn
      (setq names '("origin" "x axis" "y axis" "picked edge, near end" "picked edge, far end"
                    "reference" "solid" "opposite edge, start" "opposite edge, end" "normal"
                    "containers" "marker" "face index"))
      (foreach item value
        (princ (strcat "\n  " (car names) ": "))
        (prin1 item)
        (setq names (cdr names)))))
  (princ))

; Mode 1: the edge picked near its end (8 0 5); Enter accepts the face
; highlighted first.
(queue-answers "8,0,5" "")
(show "mode 1, first face" (nb_arx_select_insert_face))

; "n" steps to the next planar face at the edge before Enter accepts it.
(queue-answers "8,0,5" "n" "")
(show "mode 1, next face" (nb_arx_select_insert_face 1))

; Mode 2 says why it asks before the choice.
(queue-answers "2,0,5" "")
(show "mode 2" (nb_arx_select_insert_face 2))

; Mode 3 selects at the fourth argument; only the face question is asked.
(queue-answers "")
(show "mode 3" (nb_arx_select_insert_face 3 nil nil '(8.0 0.0 5.0)))

; Esc at the question: T.
(queue-answers "8,0,5" "<Esc>")
(show "cancelled" (nb_arx_select_insert_face))
