;;; nb_arx_select_face: a face of a solid picked, its plane's coordinate
;;; system given as five points: origin, x axis, y axis, origin + x axis,
;;; origin + y axis. Run from the repository root: ./nb host examples/select_face.lsp

(defun show (label value)
  (princ (strcat "\n" label ": "))
  (prin1 value)
  (princ))

(command "_.BOX" '(0 0 0) '(100 50 3))   ; a plate
(setq plate (entlast))

;; A pick inside the top face: one candidate, returned at once.
(queue-answers "50,25,3")
(show "top face" (nb_arx_select_face))

;; A pick on the edge between the top and the front face: two candidates,
;; each shown highlighted at "Next/<Accept>". "n" shows the next, Enter
;; accepts the one shown.
(queue-answers "50,0,3" "n" "")
(show "the second candidate" (nb_arx_select_face))

;; The face named by a point from LISP, as an entity selection gives it:
;; nothing is asked.
(show "named by (plate point)" (nb_arx_select_face (list plate '(50.0 25.0 3.0))))

;; The plate made a block and inserted turned by 90 degrees: the frame comes
;; back in world coordinates.
(command "_.-BLOCK" "PLATE" '(0 0 0) plate "")
(command "_.-INSERT" "PLATE" '(200 0 0) 1 1 90)
(queue-answers "175,50,3")
(show "top face in the block reference" (nb_arx_select_face))

;; Esc at the pick gives T.
(queue-answers "<Esc>")
(show "cancelled" (nb_arx_select_face))
(princ "\n")
(princ)
